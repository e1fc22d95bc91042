#pragma once
// Tells the platform that a file of the data folder was just written in full (a save's rename,
// a crash report). On the desktop the file system keeps it and nothing happens; in the browser
// the data folder lives in IndexedDB and this starts copying the change there, so that a reload
// or a closed tab finds it. Never blocks.
namespace engine {

void DataFolderWritten();

}  // namespace engine
