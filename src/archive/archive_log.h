// The lines the file layer writes to the kit's log (Log.txt), and where tests
// catch them instead.
#pragma once

// Writes one line (UTF-8, no newline needed) to the kit's log or to the sink.
void archiveLogLine(const char* utf8Text);

// For tests: where the lines go (null: the kit's log).
using ArchiveLogSink = void (*)(const char* utf8Text);
void setArchiveLogSink(ArchiveLogSink sink);
