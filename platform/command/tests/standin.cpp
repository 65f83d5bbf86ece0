// A stand-in for the programs a batch file starts (the shell, the editor, small tools),
// installed in test fixtures under DOS names such as ZB_C.EXE.
//
// Every run prints "NAME ARGS -> CODE" and appends the same line to STANDIN.LOG in its working
// directory. A program named RET*.EXE ends with the number given as its first argument. Any
// other, say ZB_C.EXE, takes its exit code from line N of ZB_C.SEQ on its N-th run (counted in
// ZB_C.CNT), or 0 without such a file; a line "CODE replace FILE" first puts FILE in place of
// ZB.BAT, the way the icon tools rewrite it while the shell runs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int nextRun(const std::string& stem) {
    int n = 0;
    if (std::ifstream in(stem + ".CNT"); in) in >> n;
    std::ofstream(stem + ".CNT") << n + 1;
    return n;
}

// The run's line of the sequence; past its end the shell's "leave" code.
std::string sequenceLine(const std::string& stem) {
    std::ifstream in(stem + ".SEQ");
    if (!in) return "0";
    const int run = nextRun(stem);
    std::string line;
    for (int i = 0; i <= run; ++i)
        if (!std::getline(in, line)) return "255";
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = fs::path(argv[0]).filename().string();
    std::string args;
    for (int i = 1; i < argc; ++i) args += (i > 1 ? " " : "") + std::string(argv[i]);
    int code = 0;
    if (name.rfind("RET", 0) == 0) {
        code = argc > 1 ? std::atoi(argv[1]) : 0;
    } else {
        std::string line = sequenceLine(fs::path(name).stem().string());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        code = std::atoi(line.c_str());
        const size_t at = line.find(" replace ");
        if (at != std::string::npos) {
            fs::copy_file(line.substr(at + 9), "ZB.NEW", fs::copy_options::overwrite_existing);
            fs::rename("ZB.NEW", "ZB.BAT");
        }
    }
    const std::string report =
        name + (args.empty() ? "" : " " + args) + " -> " + std::to_string(code);
    std::cout << report << "\r\n" << std::flush;
    std::ofstream("STANDIN.LOG", std::ios::app) << report << "\n";
    return code;
}
