#pragma once

#include <QtGlobal>

class QNetworkReply;

namespace platform {

// An answer that outgrows its bound is ended instead of filling memory; the
// reply's small read buffer keeps the transfer from running ahead of the
// check. Set before the reply's first data arrives.
void limitReply(QNetworkReply *reply, qint64 maxBytes);
// True once limitReply has ended the reply for its length.
bool replyWasTooLong(const QNetworkReply *reply);

} // namespace platform
