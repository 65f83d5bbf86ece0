// The command processor's parsers over any line: pipes and redirections, the command word and
// its arguments, batch parameter and variable substitution; and the batch file line reader
// over any file, which must move on with every line and end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_drive.h"
#include "platform/command/batch.h"
#include "platform/command/parse.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Parts parts = fuzz::split(data, size);
    const std::string line(reinterpret_cast<const char*>(parts.head), parts.headSize);

    std::vector<command::Stage> stages;
    if (command::splitPipeline(line, stages)) {
        for (const command::Stage& stage : stages) {
            std::string word, tail;
            command::splitCommand(stage.text, word, tail);
            static_cast<void>(command::splitArgs(tail));
            std::string rest = tail;
            static_cast<void>(command::takeWord(rest, "not"));
            static_cast<void>(command::trimRight(command::skipBlanks(rest)));
        }
    }
    const std::vector<std::string> args = {"ZB.BAT", "one", std::string(200, 'x'), ""};
    const std::string expanded = command::expandBatchLine(line, args);
    static_cast<void>(command::expandBatchLine(expanded, {}));

    // The rest of the input is a batch file, read line by line from the saved offset.
    fuzz::putFile("FUZZ.BAT", parts.tail, parts.tailSize);
    uint32_t offset = 0;
    std::string batchLine;
    for (size_t lines = 0;; ++lines) {
        const uint32_t before = offset;
        const command::LineResult result =
            command::readBatchLine("C:\\ZB\\FUZZ.BAT", offset, batchLine);
        if (result != command::LineResult::kLine) break;
        if (offset <= before || lines > parts.tailSize) std::abort();
    }
    return 0;
}
