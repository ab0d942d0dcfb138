// The progress on the browser's storage.
//
// The page mounts an IndexedDB-backed file system at /data and reads it in
// before the game starts (wobbet_page.js). The game writes its settings and the
// host's records there as on the desktop; after each frame that changed a file,
// the page copies the folder to IndexedDB, and only when that transaction has
// finished is the save reported done (a log line and the page's stored count).
// A second tab on the same progress does not store: the first one holds the
// progress's lock, and the second says so on the page and plays without saving,
// so it can never write its older progress over the first tab's wins.
#pragma once

namespace web::storage {

/// Called after each browser frame (and when the page is hidden): starts a copy to
/// IndexedDB when a file under /data changed since the last one.
void afterFrame();

}  // namespace web::storage
