#include "platform/command/state.h"

namespace command {

CommandStateRecord CommandState;

bool inBatch() {
    return !S.batches.empty();
}

}  // namespace command
