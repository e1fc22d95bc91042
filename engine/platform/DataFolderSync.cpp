#include "engine/platform/DataFolderSync.h"

namespace engine {

// The desktop's files are durable once written (the writers flush and rename).
void DataFolderWritten() {}

}  // namespace engine
