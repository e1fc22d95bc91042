// The browser's data folder is a memory file system mounted over IndexedDB (Emscripten's IDBFS,
// set up by the page before the game starts). Each write is copied to IndexedDB at once; a write
// during a copy is followed by one more copy when that ends, so the last state always arrives.
#include "engine/platform/DataFolderSync.h"

#include <emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(void, okey_sync_data_folder, (), {
    if (typeof IDBFS === 'undefined' || !Module.okeyDataMounted) return;
    if (Module.okeySyncing) {
        Module.okeySyncAgain = true;
        return;
    }
    Module.okeySyncing = true;
    const run = () => FS.syncfs(false, (err) => {
        if (err) console.error('okey101: the data folder could not be stored in IndexedDB', err);
        if (Module.okeySyncAgain) {
            Module.okeySyncAgain = false;
            run();
            return;
        }
        Module.okeySyncing = false;
        Module.okeySyncs = (Module.okeySyncs || 0) + 1;
    });
    run();
});
// clang-format on

}  // namespace

void DataFolderWritten() {
    okey_sync_data_folder();
}

}  // namespace engine
