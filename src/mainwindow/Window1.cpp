/*
 * Builds the main window from a fixed 1200 by 648 design: the constructor makes the content area
 * and its anchors, then two passes place the controls through Builder and connect them to the
 * handlers. The first show event runs the controls' Opening handlers, then the window's own, and
 * sets opened_. Until that flag is set, resize and activation events do not reach their handlers.
 * Palette changes recolour the labels and text areas and, once the window is open, make the tinted
 * icons again. One QPointer tracks the single instance, which closing deletes.
 */
#include "mainwindow/Window1.h"

#include "app/MainMenu.h"
#include "app/NSToolbarMain.h"
#include "places/clreversegeocodercomplete.h"
#include "platform/Appearance.h"
#include "platform/geocoding/Geocoder.h"
#include "platform/map/MapView.h"
#include "platform/share/SharingServicePicker.h"
#include "platform/widgets/Anchors.h"
#include "platform/widgets/ImageViewer.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/SegmentedButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <map>

using platform::LockBottom;
using platform::LockLeft;
using platform::LockRight;
using platform::LockTop;

namespace {
// The QPointer turns null by itself when the window is destroyed, so a closed window leaves no
// dangling pointer and instance() can make a new one.
QPointer<Window1> &theInstance() {
  static QPointer<Window1> value;
  return value;
}

// The five kinds give three fonts: SystemBold and SfProBold come out the same, as do SfPro14Bold
// and System14Bold. The typeface is the application's in each case.
enum class FontKind { System, SystemBold, SfPro14Bold, SfProBold, System14Bold };

QFont fontOf(FontKind kind) {
  QFont font = QApplication::font();
  // Every attribute set, so nothing is inherited from the containing box.
  font.setBold(false);
  font.setItalic(false);
  // Writing the size back changes no value but marks it as set on this font, which stops
  // inheritance from the parent. A font given in pixels reports -1 points and is skipped, as Qt
  // rejects a size of 0 or less.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF());
  switch (kind) {
  case FontKind::System:
    break;
  case FontKind::SystemBold:
  case FontKind::SfProBold:
    font.setBold(true);
    break;
  case FontKind::SfPro14Bold:
  case FontKind::System14Bold:
    // A pixel size replaces the point size set above; a QFont holds one or the other.
    font.setPixelSize(14);
    font.setBold(true);
    break;
  }
  return font;
}

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Labels are black and text areas black on white, as designed; in a dark
// appearance they take the palette's own colours, as the system's labels and
// text views do, or black text would stand on the dark window.
void labelColours(QLabel *label) {
  // The system colours come from the application, not from the label: after the first call the
  // label's own palette holds the colours set here and would hide a change of appearance.
  const QPalette system = QGuiApplication::palette();
  const bool dark = platform::Appearance::isDarkMode();
  QPalette pal = label->palette();
  for (QPalette::ColorGroup group : kGroups) {
    const QColor text = dark ? system.color(group, QPalette::WindowText) : QColor(Qt::black);
    pal.setColor(group, QPalette::WindowText, text);
    pal.setColor(group, QPalette::Text, text);
  }
  label->setPalette(pal);
}

void textAreaColours(QTextEdit *area) {
  const QPalette system = QGuiApplication::palette();
  const bool dark = platform::Appearance::isDarkMode();
  QPalette pal = area->palette();
  for (QPalette::ColorGroup group : kGroups) {
    // Base is the fill behind the text. It switches together with Text, so the two stay a readable
    // pair in both appearances.
    pal.setColor(group, QPalette::Base, dark ? system.color(group, QPalette::Base) : QColor(0xFF, 0xFF, 0xFF));
    pal.setColor(group, QPalette::Text, dark ? system.color(group, QPalette::Text) : QColor(Qt::black));
  }
  area->setPalette(pal);
}

// Our system font runs wider than the one the layout was drawn with: a fixed
// caption that would be cut is set a little smaller instead.
template <typename Fits> void shrinkFontUntil(QWidget *control, Fits fits) {
  QFont font = control->font();
  // QFontInfo gives the size in pixels also for a font set in points, where QFont::pixelSize()
  // would return -1.
  int pixels = QFontInfo(font).pixelSize();
  // The test measures the control's current font, so each smaller size is set before the next
  // check. From 13 pixels the loop tries 12, 11, 10 and 9 and stops there even if the caption is
  // still cut; a font of 9 or less is left as it is.
  while (pixels > 9 && !fits()) {
    font.setPixelSize(--pixels);
    control->setFont(font);
  }
}

// Measures against the design width passed in, not the label's current width, so it works before
// the label has been laid out.
void fitWidth(QLabel *label, int width) {
  shrinkFontUntil(label, [&] { return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= width; });
}

// The same for a button, once its icon is set: caption and icon stay inside it.
void fitButton(QPushButton *button) {
  shrinkFontUntil(button, [&] { return button->sizeHint().width() <= button->width(); });
}

// A selectable label lays its line out in a text document that widens to a
// line too long for it and stands at the label's left edge, so a long
// right-to-left value would show its end and lose its start. Room for the
// whole line left of the label lets the line stand right-aligned as a short
// one does: its start at the label's right edge, its end cut at the left.
class RightToLeftStart : public QObject {
public:
  explicit RightToLeftStart(QLabel *label) : QObject(label) {
    // With this attribute on, Qt merges the margins with the safe-area insets by taking the
    // larger, so the negative left margin set before painting would not survive.
    label->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    label->installEventFilter(this);
  }

protected:
  // Runs ahead of the label's own painting and returns false, so the label still gets the event
  // and paints with the adjusted margins.
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The text is set from many places; it is checked before each paint.
    if (event->type() == QEvent::Paint) {
      auto *label = static_cast<QLabel *>(watched);
      const QString text = label->text();
      const int room = text.isRightToLeft() ? qCeil(QFontMetricsF(label->font()).horizontalAdvance(text)) : 0;
      const QMargins margins = label->contentsMargins();
      if (margins.left() != -room)
        label->setContentsMargins(-room, margins.top(), margins.right(), margins.bottom());
    }
    return false;
  }
};

// A value a little too wide for its label, as a long date in a wider desktop
// font, is set a few pixels smaller, like the fixed captions; one that no
// such size fits keeps the label's font and is cut at its end.
class FitsItsValue : public QObject {
public:
  // Takes the label's font as it is now, so the font must be set before this object is made. A
  // font set on the label later is replaced at the next paint.
  explicit FitsItsValue(QLabel *label) : QObject(label), base_(label->font()) { label->installEventFilter(this); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The text is set from many places; it is checked before each paint.
    if (event->type() == QEvent::Paint) {
      auto *label = static_cast<QLabel *>(watched);
      const QString text = label->text();
      // The current width is read at each paint, so a value shrunk in a narrow label returns to
      // full size when the label grows or the text gets shorter.
      const int room = label->width();
      QFont font = base_;
      const int pixels = QFontInfo(base_).pixelSize();
      // A 13 pixel font is tried at 13, 12, 11 and 10, a 10 pixel one at 10 and 9. Below 9 the
      // loop does not run and the font stays as it was.
      for (int size = pixels; size >= std::max(9, pixels - 3); --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
          break;
        // Reached when the size just tried was too wide; if it was also the last one, the original
        // font comes back.
        if (size == std::max(9, pixels - 3))
          font = base_;
      }
      // Setting a font asks for another paint. Comparing first ends the cycle, as the next paint
      // finds the font already in place.
      if (label->font() != font)
        label->setFont(font);
    }
    return false;
  }

private:
  // The starting point of every trial, so shrinking for one value does not carry over to the next.
  QFont base_;
};

// Tab positions within each container, applied once every control exists.
struct TabEntry {
  // The parent the control was made in; tab numbers are compared only among controls that share
  // it.
  QWidget *container;
  int tab;
  QWidget *control;
};
} // namespace

// The pointer is stored after the constructor returns. Code run from within the constructor sees
// no instance yet, and calling this from there would start a second window.
Window1 *Window1::instance() {
  if (!theInstance())
    theInstance() = new Window1;
  return theInstance();
}

Window1 *Window1::existing() { return theInstance(); }

Window1::Window1() : QMainWindow(nullptr) {
  // Closing deletes the window, so it must live on the heap, as instance() makes it, and callers
  // must not keep a plain pointer past the close.
  setAttribute(Qt::WA_DeleteOnClose);
  // Must come first: the controls are parented to content and registered with anchors, both made
  // here.
  _Layout();
  CreateControls();
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full types.
Window1::~Window1() = default;

void Window1::_Layout() {
  setMenuBar(new QMenuBar(this));
  MainMenu::instance()->installOn(menuBar());
  setWindowTitle(QStringLiteral("Tavrel Viewer"));
  setObjectName(QStringLiteral("Window1"));
  content = new QWidget(this);
  content->setObjectName(QStringLiteral("content"));
  // The design size is also the minimum, so the window cannot squeeze the layout below the size it
  // was drawn for.
  content->setMinimumSize(kDesignWidth, kDesignHeight);
  content->setMaximumSize(32000, 32000);
  setCentralWidget(content);
  content->resize(kDesignWidth, kDesignHeight);
  anchors = new platform::Anchors(content, QSize(kDesignWidth, kDesignHeight));
}

void Window1::CreateControls() {
  // The order matters: the second pass puts two labels into GroupBox6, made in the first. With
  // GroupBox6 still null, make() would parent them to content instead.
  _CreateControls0();
  _CreateControls1();
}

namespace {
struct Builder {
  Window1 *window;
  std::vector<TabEntry> tabs;

  // The rectangle is in content coordinates even for a control inside a group box: Label15 at
  // 310,317 stands 8 right of and 1 below the corner of GroupBox1 at 302,316. A null parent means
  // content itself.
  template <typename T> T *make(T *&member, const char *name, QWidget *parent, QRect rect, unsigned locks, int tab) {
    member = new T(parent ? parent : window->content);
    member->setObjectName(QString::fromLatin1(name));
    window->anchors->add(member, rect, locks);
    tabs.push_back({parent ? parent : window->content, tab, member});
    return member;
  }

  QLabel *label(QLabel *&member, const char *name, QWidget *parent, QRect rect, unsigned locks, int tab,
                const char *text, FontKind font, bool selectable = false, bool multiline = false) {
    make(member, name, parent, rect, locks, tab);
    labelColours(member);
    // Photo metadata and geocoding answers are shown as they are, never as markup.
    member->setTextFormat(Qt::PlainText);
    member->setText(QString::fromUtf8(text));
    member->setFont(fontOf(font));
    // Only fixed captions are fitted here, once their text and font are set. Selectable values
    // change with the photo and are fitted at paint time; multiline ones wrap.
    if (!selectable && !multiline)
      fitWidth(member, rect.width());
    member->setAutoFillBackground(false);
    member->setAlignment(Qt::AlignLeft | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
    member->setWordWrap(multiline);
    if (selectable) {
      member->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
      member->setFocusPolicy(Qt::StrongFocus);
      if (!multiline) {
        // Qt calls the filter installed last first. FitsItsValue thus settles the font before
        // RightToLeftStart measures the line with it; the other way round, the room would be
        // worked out for the old size.
        new RightToLeftStart(member);
        new FitsItsValue(member); // installed last, so it runs first
      }
    }
    return member;
  }

  QGroupBox *group(QGroupBox *&member, const char *name, QWidget *parent, QRect rect, unsigned locks, int tab,
                   FontKind font, bool transparent = false) {
    make(member, name, parent, rect, locks, tab);
    member->setTitle(QString());
    member->setFont(fontOf(font));
    member->setProperty("transparent", transparent);
    return member;
  }

  QPushButton *button(QPushButton *&member, const char *name, QWidget *parent, QRect rect, unsigned locks, int tab,
                      const char *caption, FontKind font) {
    make(member, name, parent, rect, locks, tab);
    member->setText(QString::fromUtf8(caption));
    member->setFont(fontOf(font));
    member->setAutoDefault(false);
    member->setDefault(false);
    return member;
  }

  QTextEdit *textArea(QTextEdit *&member, const char *name, QWidget *parent, QRect rect, unsigned locks, int tab) {
    make(member, name, parent, rect, locks, tab);
    textAreaColours(member);
    member->setPlainText(QString());
    member->setFont(fontOf(FontKind::System));
    member->setReadOnly(true);
    member->setAcceptRichText(true);
    // Tab moves on to the next control instead of staying in the text, so the areas do not trap
    // keyboard users.
    member->setTabChangesFocus(true);
    // A scroll bar that is always there keeps the wrap width the same for short and long notes.
    member->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    member->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    member->setLineWrapMode(QTextEdit::WidgetWidth);
    member->setFrameShape(QFrame::StyledPanel);
    return member;
  }

  platform::SegmentedButton *segmented(platform::SegmentedButton *&member, const char *name, QWidget *parent,
                                       QRect rect, unsigned locks, int tab,
                                       std::initializer_list<std::tuple<const char *, int, bool>> segments) {
    make(member, name, parent, rect, locks, tab);
    member->setSelectionStyle(0);
    member->setButtonStyle(0);
    for (const auto &[caption, width, selected] : segments)
      member->AddSegment(QString::fromUtf8(caption), width, selected);
    member->ResizeSegmentsToFit();
    return member;
  }

  // Chains the controls of each container by tab number, whatever their creation order: in
  // GroupBox3, GroupBox4 is made last but has tab 3, so it follows Label7 (1) and precedes Label12
  // (4). Equal numbers would keep creation order. No order is set between containers.
  void applyTabOrder() {
    std::map<QWidget *, std::vector<TabEntry>> byContainer;
    for (const TabEntry &t : tabs)
      byContainer[t.container].push_back(t);
    for (auto &[container, list] : byContainer) {
      std::stable_sort(list.begin(), list.end(), [](const TabEntry &a, const TabEntry &b) { return a.tab < b.tab; });
      // Starts at the second entry and links it to the one before, so a container with a single
      // control needs no link.
      for (size_t i = 1; i < list.size(); ++i)
        QWidget::setTabOrder(list[i - 1].control, list[i].control);
    }
  }
};
} // namespace

void Window1::_CreateControls0() {
  Builder b{this, {}};
  constexpr unsigned LTRB = LockLeft | LockTop | LockRight | LockBottom;
  constexpr unsigned LT = LockLeft | LockTop;

  b.group(GroupBox1, "GroupBox1", nullptr, {302, 316, 496, 301}, LTRB, 3, FontKind::SystemBold);
  b.label(Label15, "Label15", GroupBox1, {310, 317, 100, 20}, LT, 9, "Map View", FontKind::SystemBold);
  b.button(centermap, "centermap", GroupBox1, {560, 589, 107, 22}, LockRight | LockBottom, 10, "Center",
           FontKind::SfPro14Bold);
  connect(centermap, &QPushButton::clicked, this, [this] { centermap_Pressed(); });

  b.make(map, "map", GroupBox1, {318, 336, 471, 250}, LTRB, 11);
  connect(map, &platform::MapView::annotationViewDidChangeDragState, this,
          &Window1::map_annotationViewDidChangeDragState);
  connect(map, &platform::MapView::regionDidChangeAnimated, this, &Window1::map_regionDidChangeAnimated);
  // A callback instead of a signal, because the map needs the returned view.
  map->setViewForAnnotationHandler([this](platform::MapView *view, const platform::PointAnnotationPtr &a) {
    return map_viewForAnnotation(view, a);
  });
  connect(map, &platform::MapView::Open, this, &Window1::map_Open);

  // Three segments of 78 take 234 of the 236 pixels. Hybrid is the one selected at the start.
  b.segmented(maptype, "maptype", GroupBox1, {318, 590, 236, 24}, LockLeft | LockBottom, 12,
              {{"Standard", 78, false}, {"Satellite", 78, false}, {"Hybrid", 78, true}});
  maptype->setProperty("transparent", true);
  connect(maptype, &platform::SegmentedButton::Pressed, this, &Window1::maptype_Pressed);

  b.button(openmapbtn, "openmapbtn", GroupBox1, {670, 589, 120, 22}, LockRight | LockBottom, 13, "Open in Maps",
           FontKind::SfPro14Bold);
  connect(openmapbtn, &QPushButton::clicked, this, [this] { openmapbtn_Pressed(); });

  b.make(imagepreview, "imagepreview", nullptr, {302, 8, 496, 272}, LockLeft | LockTop | LockRight, 4);
  imagepreview->setProperty("transparent", true);

  b.group(GroupBox2, "GroupBox2", nullptr, {810, 8, 384, 290}, LockTop | LockRight | LockBottom, 14,
          FontKind::SystemBold);
  b.label(Label9, "Label9", GroupBox2, {822, 15, 305, 20}, LockTop | LockRight, 4, "Photo's Notes",
          FontKind::SystemBold);
  b.textArea(picnote, "picnote", GroupBox2, {814, 32, 377, 189}, LTRB, 5);
  b.label(Label10, "Label10", GroupBox2, {822, 223, 305, 20}, LockRight | LockBottom, 6, "Photo's Keywords",
          FontKind::SystemBold);
  b.textArea(pickeywords, "pickeywords", GroupBox2, {814, 244, 377, 49}, LockLeft | LockRight | LockBottom, 7);

  b.group(GroupBox3, "GroupBox3", nullptr, {810, 303, 384, 308}, LockRight | LockBottom, 17, FontKind::SystemBold);
  b.label(DateTakenOn, "DateTakenOn", GroupBox3, {935, 328, 252, 23}, LT, 0, "Taken On", FontKind::System, true);
  b.label(Label7, "Label7", GroupBox3, {820, 323, 73, 32}, LT, 1, "Taken On", FontKind::SystemBold);
  b.label(Label12, "Label12", GroupBox3, {820, 354, 320, 20}, LT, 4, "GPS Coordinates", FontKind::SystemBold);
  b.label(Label8, "Label8", GroupBox3, {815, 306, 129, 14}, LT, 5, "Photo Information", FontKind::SystemBold);
  b.label(gpslongitude, "gpslongitude", GroupBox3, {897, 396, 243, 20}, LT, 11, "0", FontKind::System, true);
  b.label(Label4, "Label4", GroupBox3, {822, 396, 73, 20}, LT, 12, "Longitude", FontKind::SystemBold);
  b.label(gpslatitude, "gpslatitude", GroupBox3, {897, 374, 236, 20}, LT, 13, "0", FontKind::System, true);
  b.label(Label3, "Label3", GroupBox3, {822, 374, 73, 20}, LT, 14, "Latitude", FontKind::SystemBold);
  b.group(GroupBox4, "GroupBox4", GroupBox3, {810, 422, 384, 195}, LTRB, 3, FontKind::SystemBold, true);
  b.label(gpscountry, "gpscountry", GroupBox4, {820, 578, 290, 20}, LT, 8, "0", FontKind::System, true);
  b.label(Label6, "Label6", GroupBox4, {822, 553, 73, 20}, LT, 9, "Country", FontKind::SystemBold);
  // Selectable and multiline: a long address wraps from the top of the 60 pixel box, and neither
  // paint-time filter is installed.
  b.label(gpsaddress, "gpsaddress", GroupBox4, {820, 492, 311, 60}, LT, 10, "0", FontKind::System, true, true);
  b.label(lavel4, "lavel4", GroupBox4, {822, 470, 73, 20}, LT, 11, "Address", FontKind::SystemBold);
  b.label(gpsplace, "gpsplace", GroupBox4, {820, 451, 311, 20}, LT, 12, "0", FontKind::System, true);
  b.label(Label5, "Label5", GroupBox4, {822, 428, 73, 20}, LT, 13, "Place", FontKind::SystemBold);

  b.group(GroupBox6, "GroupBox6", nullptr, {8, 1, 292, 610}, LockLeft | LockTop | LockBottom, 26, FontKind::System);
  b.make(PhotoList, "PhotoList", GroupBox6, {12, 11, 284, 574}, LTRB, 0);
  PhotoList->setFont(fontOf(FontKind::System14Bold));
  // Only column 0 has a width, and its cells are drawn by the paint handlers below. The other six
  // are hidden and carry row data, such as the name in column 1 and the path in column 2.
  PhotoList->setColumnCountAndWidths(7, QStringLiteral("284,0,0,00,00,0,0"));
  // Column 0 is the whole list; here scroll bars take room of their own.
  PhotoList->setFirstColumnFillsView(true);
  // Leaves 32 pixels below the first text baseline at 108 (rowrules::kTextBaseline) for the lines
  // that follow it.
  PhotoList->setRowHeight(140);
  PhotoList->setRequiresSelection(true);
  // The paint, key and press handlers are assigned as callbacks since they return a bool to the
  // list; dropping and selecting return nothing and are signals.
  PhotoList->paintCellBackground = [this](QPainter &g, int row, int column) {
    return PhotoList_PaintCellBackground(g, row, column);
  };
  connect(PhotoList, &platform::ListBox::DropObject, this, &Window1::PhotoList_DropObject);
  PhotoList->keyDown = [this](const QString &key) { return PhotoList_KeyDown(key); };
  PhotoList->paintCellText = [this](QPainter &g, int row, int column, int x, int y) {
    return PhotoList_PaintCellText(g, row, column, x, y);
  };
  PhotoList->cellPressed = [this](int row, int column, int x, int y) {
    return PhotoList_CellPressed(row, column, x, y);
  };
  connect(PhotoList, &platform::ListBox::SelectionChanged, this, &Window1::PhotoList_SelectionChanged);

  b.applyTabOrder();
}

void Window1::_CreateControls1() {
  // A fresh Builder has an empty tab list, so the call at the end orders this pass's controls
  // among themselves and leaves the chains of the first pass alone.
  Builder b{this, {}};
  constexpr unsigned RB = LockRight | LockBottom;

  b.label(Label2, "Label2", GroupBox6, {20, 589, 125, 20}, RB, 1, "Number of Photos", FontKind::System14Bold);
  b.label(numberofphotos, "numberofphotos", GroupBox6, {157, 589, 136, 20}, RB, 2, "0", FontKind::System14Bold);
  b.button(BevelButton2, "BevelButton2", nullptr, {10, 620, 790, 22}, LockLeft | LockRight | LockBottom, 28,
           "To Edit the Coordinates and Notes, Check out our Tavrel App on the App Store", FontKind::SfProBold);
  connect(BevelButton2, &QPushButton::clicked, this, [this] { BevelButton2_Pressed(); });
  b.button(btnSpeak, "btnSpeak", nullptr, {810, 620, 97, 22}, RB, 29, "Speak", FontKind::SfPro14Bold);
  connect(btnSpeak, &QPushButton::clicked, this, [this] { btnSpeak_Pressed(); });
  b.label(thefilename, "thefilename", nullptr, {312, 281, 486, 36}, LockLeft | LockTop | LockRight, 31, "Untitled",
          FontKind::SystemBold, true, true);
  b.button(btnshare, "btnshare", nullptr, {1093, 620, 97, 22}, RB, 30, "Share", FontKind::SfPro14Bold);
  connect(btnshare, &QPushButton::clicked, this, [this] { btnshare_Pressed(); });
  // The segment order is part of the contract: index 0 is "<" and 1 is ">", as
  // navrules::steppedRow expects. Two segments of 56 fill the 112 pixels exactly.
  b.segmented(nactype, "nactype", nullptr, {950, 620, 112, 22}, RB, 32, {{"<", 56, false}, {">", 56, false}});
  connect(nactype, &platform::SegmentedButton::Pressed, this, &Window1::nactype_Pressed);

  b.applyTabOrder();
}

void Window1::addPhotoRow(const QString &name, const QString &path) {
  // Cell 0 stays empty because its content is painted. Cells 3 to 5 start empty, and the seventh
  // column gets no text here.
  PhotoList->AddRow({QString(), name, path, QString(), QString(), QString()});
}

void Window1::runOpening() {
  // Controls open before the window, in creation order.
  centermap_Opening();
  Q_EMIT map->Open();
  maptype_Opening();
  openmapbtn_Opening();
  imagepreview_Opening();
  PhotoList_Opening();
  BevelButton2_Opening();
  btnSpeak_Opening();
  btnshare_Opening();
  nactype_Opening();
  // Runs after the buttons' Opening handlers, since an icon widens the size hint that fitButton
  // compares. The search covers buttons at any depth, including those in group boxes.
  for (QPushButton *button : content->findChildren<QPushButton *>())
    fitButton(button);
  Event_Opening();
  // Set last on purpose: Event_Opening resizes the window and attaches the toolbar itself, and the
  // resize events from that must not call Event_Resized halfway through.
  opened_ = true;
}

// A window that is hidden and shown again does not open twice. One made after a close has its own
// flag and opens afresh.
void Window1::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (!opened_)
    runOpening();
}

// The check on content covers a palette change that arrives before _Layout has made it.
void Window1::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  // The appearance changed while the window is open.
  if (event->type() == QEvent::PaletteChange && content) {
    // Recolouring sends palette events to the labels and text areas, not to this window, so it
    // does not call itself again.
    for (QLabel *label : content->findChildren<QLabel *>())
      labelColours(label);
    for (QTextEdit *area : content->findChildren<QTextEdit *>())
      textAreaColours(area);
    // The symbol icons are tinted when made: made again in the new colours.
    if (opened_) {
      // Before opening this is skipped, as runOpening calls the same handlers. They can therefore
      // run many times in one window's life and must stay repeatable.
      centermap_Opening();
      openmapbtn_Opening();
      btnshare_Opening();
      btnSpeak_Opening();
    }
  }
  // Qt sends this event on gaining and on losing activation; isActiveWindow() keeps the gain. Each
  // one attaches a new toolbar and refreshes the photo count.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_)
    Event_Activated();
}

void Window1::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  if (opened_)
    Event_Resized();
}

// The base class accepts the close, and the window is then deleted because of WA_DeleteOnClose;
// from there on existing() returns null.
void Window1::closeEvent(QCloseEvent *event) { QMainWindow::closeEvent(event); }
