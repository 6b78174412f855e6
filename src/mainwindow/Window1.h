#pragma once

#include "photoread/ExifToolRunner.h"
#include "photoread/filecoord.h"
#include "platform/map/MapTypes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QPainter;
class QMenuBar;

class NSToolbarMain;
class clreversegeocodercomplete;

namespace platform {
class Anchors;
class AnnotationView;
class DragItem;
class Geocoder;
class ImageViewer;
class ListBox;
class MapView;
class SegmentedButton;
class SharingServiceItems;
class SharingServicePicker;
} // namespace platform

// The main window. Declared here once; each subsystem folder defines the
// methods that belong to it (mainwindow/, photoread/, places/, about/).
class Window1 : public QMainWindow {
  Q_OBJECT
public:
  // The single instance, made when none exists.
  static Window1 *instance();
  // The instance if one exists, without making one.
  static Window1 *existing();

  ~Window1() override;

  // Design size of the content area.
  static constexpr int kDesignWidth = 1200;
  static constexpr int kDesignHeight = 648;

  // The content area that holds the controls (window coordinates of the layout).
  QWidget *content = nullptr;
  platform::Anchors *anchors = nullptr;

  // Controls, in creation order.
  QGroupBox *GroupBox1 = nullptr;
  QLabel *Label15 = nullptr;
  QPushButton *centermap = nullptr;
  platform::MapView *map = nullptr;
  platform::SegmentedButton *maptype = nullptr;
  QPushButton *openmapbtn = nullptr;
  platform::ImageViewer *imagepreview = nullptr;
  QGroupBox *GroupBox2 = nullptr;
  QLabel *Label9 = nullptr;
  QTextEdit *picnote = nullptr;
  QLabel *Label10 = nullptr;
  QTextEdit *pickeywords = nullptr;
  QGroupBox *GroupBox3 = nullptr;
  QLabel *DateTakenOn = nullptr;
  QLabel *Label7 = nullptr;
  QLabel *Label12 = nullptr;
  QLabel *Label8 = nullptr;
  QLabel *gpslongitude = nullptr;
  QLabel *Label4 = nullptr;
  QLabel *gpslatitude = nullptr;
  QLabel *Label3 = nullptr;
  QGroupBox *GroupBox4 = nullptr;
  QLabel *gpscountry = nullptr;
  QLabel *Label6 = nullptr;
  QLabel *gpsaddress = nullptr;
  QLabel *lavel4 = nullptr;
  QLabel *gpsplace = nullptr;
  QLabel *Label5 = nullptr;
  QGroupBox *GroupBox6 = nullptr;
  platform::ListBox *PhotoList = nullptr;
  QLabel *Label2 = nullptr;
  QLabel *numberofphotos = nullptr;
  QPushButton *BevelButton2 = nullptr;
  QPushButton *btnSpeak = nullptr;
  QLabel *thefilename = nullptr;
  QPushButton *btnshare = nullptr;
  platform::SegmentedButton *nactype = nullptr;

  // Properties, with their defaults.
  platform::MapView *mapview = nullptr;
  QString thefolder; // empty: not set
  QString folderselect;
  QString stuffinside;
  platform::Geocoder *getcoord = nullptr;
  bool canaddpin = false;
  QList<platform::PointAnnotationPtr> Pins;
  double latdelta = 0.0013371;
  std::unique_ptr<clreversegeocodercomplete> creversegeo;
  double longdelta = 0.0027588;
  int currentrow = -1;
  bool btntrigger = false;
  std::unique_ptr<platform::SharingServicePicker> picker;
  std::unique_ptr<platform::SharingServiceItems> shares;
  QPointer<NSToolbarMain> Maintoolbar;
  bool candoreverse = false;
  // Raised by Clear List: a place answer asked for before it is stale.
  int geocodinground = 0;

  // Adds one photo row: the six texts of cells 0 to 5.
  void addPhotoRow(const QString &name, const QString &path);

  // Sets numberofphotos to dorowcount(); countRefreshed, when set, sees each
  // refresh as it happens (tests and benchmarks).
  void refreshCount();
  std::function<void(const QString &count)> countRefreshed;

  // Enables centermap and openmapbtn exactly when both coordinates are shown.
  void applyMapButtonRule();
  // Loads row `row` into the panel, or reports and removes it.
  void loadSelectedRow(int row, bool fromStep);

  // Control event handlers.
  void centermap_Pressed();
  void centermap_Opening();
  void map_annotationViewDidChangeDragState(platform::MapView *mapView, platform::AnnotationView *view, int newState,
                                            int oldState);
  void map_regionDidChangeAnimated(platform::MapView *mapView, bool animated);
  platform::AnnotationView *map_viewForAnnotation(platform::MapView *mapView,
                                                  const platform::PointAnnotationPtr &annotation);
  void map_Open();
  void maptype_Pressed(int segmentIndex);
  void maptype_Opening();
  void openmapbtn_Pressed();
  void openmapbtn_Opening();
  void imagepreview_Opening();
  bool PhotoList_PaintCellBackground(QPainter &g, int row, int column);
  void PhotoList_DropObject(platform::DragItem &obj, int action);
  bool PhotoList_KeyDown(const QString &key);
  bool PhotoList_PaintCellText(QPainter &g, int row, int column, int x, int y);
  bool PhotoList_CellPressed(int row, int column, int x, int y);
  void PhotoList_SelectionChanged();
  void PhotoList_Opening();
  void BevelButton2_Pressed();
  void BevelButton2_Opening();
  void btnSpeak_Pressed();
  void btnSpeak_Opening();
  void btnshare_Pressed();
  void btnshare_Opening();
  void nactype_Pressed(int segmentIndex);
  void nactype_Opening();

  // Window events.
  void Event_Resized();
  void Event_Activated();
  void Event_Opening();

  // Methods.
  QImage loadpicturepreview(const QString &path);
  QImage loadpicturefast(const QString &path);
  void loadrecursive(const QString &folder, bool subfolders);
  void Loadfolders();
  void Dopreviewrow(int row);
  void getgpsinfo(int row);
  void zoomtoregion();
  void removepins();
  void getgpsinfocoord(double latitude, double longitude);
  void centerthemap();
  // The keywords run counts among the runs of `selection` when one is given.
  filecoord getgpsinfofromfile(const QString &path, ExifToolRunner::Selection *selection = nullptr);
  QString dorowcount();
  void cleardetails(bool alsoCoordinates);
  void loadfiles();
  void clearlist();
  QDateTime sqldatetodate(const QString &text);
  void startengine();
  filecoord getonlygpsfromfile(const QString &path);
  bool isvalidpic(const QFileInfo &f);

  // True once the window's Opening event has run.
  bool hasOpened() const { return opened_; }

protected:
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  Window1();
  void _Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
  void runOpening();

  bool opened_ = false;
};
