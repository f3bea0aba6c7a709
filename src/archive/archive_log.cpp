/*
 * Routes each file-layer log line to the test sink when set, else to the kit's log.
 */
#include "archive/archive_log.h"

#include "platform/file_functions.h"

namespace {

ArchiveLogSink logSink = nullptr;

}  // namespace

void archiveLogLine(const char* utf8Text) {
    if (logSink) logSink(utf8Text);
    else KitLogLine(utf8Text);
}

void setArchiveLogSink(ArchiveLogSink sink) { logSink = sink; }
