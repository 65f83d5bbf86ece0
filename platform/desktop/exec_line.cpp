// Exec lines: the quoting rules and the field codes of freedesktop.org desktop entries.
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"

namespace desktop {
namespace {

// Inside double quotes a backslash makes these characters literal.
bool quotedEscape(char c) {
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

// Splits at blanks outside double quotes. `codes[i]` tells for each argument which of its
// characters are literal (quoted) and so never start a field code.
bool splitQuoted(const std::string& exec, std::vector<std::string>& args,
                 std::vector<std::vector<bool>>& literal, std::string& error) {
    std::string arg;
    std::vector<bool> lit;
    bool inQuote = false, any = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (inQuote) {
            if (c == '"') {
                inQuote = false;
            } else if (c == '\\' && i + 1 < exec.size() && quotedEscape(exec[i + 1])) {
                arg += exec[++i];
                lit.push_back(true);
            } else {
                arg += c;
                lit.push_back(true);
            }
        } else if (c == '"') {
            inQuote = any = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (any) args.push_back(arg), literal.push_back(lit);
            arg.clear(), lit.clear();
            any = false;
        } else {
            arg += c;
            lit.push_back(false);
            any = true;
        }
    }
    if (inQuote) {
        error = "Exec has an open double quote";
        return false;
    }
    if (any) args.push_back(arg), literal.push_back(lit);
    return true;
}

}  // namespace

bool execArguments(const Entry& entry, std::vector<std::string>& argv, std::string& error) {
    std::vector<std::string> args;
    std::vector<std::vector<bool>> literal;
    argv.clear();
    if (!splitQuoted(entry.exec, args, literal, error)) return false;
    for (size_t a = 0; a < args.size(); ++a) {
        const std::string& in = args[a];
        std::string out;
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] != '%' || literal[a][i]) {
                out += in[i];
                continue;
            }
            if (i + 1 >= in.size()) {
                error = "Exec ends in a lone %";
                return false;
            }
            const char code = in[++i];
            switch (code) {
                case '%':
                    out += '%';
                    break;
                case 'f':
                case 'F':
                case 'u':
                case 'U':  // no files to open
                case 'd':
                case 'D':
                case 'n':
                case 'N':
                case 'v':
                case 'm':  // deprecated
                    break;
                case 'i':
                    // Only as an argument of its own, and only with an icon.
                    if (in.size() == 2 && !entry.icon.empty()) {
                        argv.push_back("--icon");
                        out = entry.icon;
                    }
                    break;
                case 'c':
                    out += entry.name;
                    break;
                case 'k':
                    out += entry.file;
                    break;
                default:
                    error = std::string("Exec has the unknown field code %") + code;
                    return false;
            }
        }
        // An argument that was a field code alone and expanded to nothing is no argument.
        const bool onlyCode = in.size() == 2 && in[0] == '%' && !literal[a][0] && in[1] != '%';
        if (!(onlyCode && out.empty())) argv.push_back(out);
    }
    if (argv.empty() || argv[0].empty()) {
        error = "Exec names no program";
        return false;
    }
    return true;
}

}  // namespace desktop
