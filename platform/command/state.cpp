#include "platform/command/state.h"

namespace command {

CommandState g_state;

bool inBatch() {
    return !g_state.batches.empty();
}

}  // namespace command
