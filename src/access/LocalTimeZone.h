// The process's local time zone, named once at start.
#pragma once

namespace dbaccess {

// Every DATE value fetched becomes a local date and time. With TZ unset the C library reads the
// zone file again for each one; the same zone, named, is read once. Call before any thread starts.
void nameLocalTimeZone();

} // namespace dbaccess
