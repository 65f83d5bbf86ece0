/*
 * Turns an error code into a short lower-case phrase for messages; a code without a phrase of its
 * own yields "DOS error " and its number instead.
 */
#include <string>

#include "platform/dos/dos.h"

namespace dos {

std::string errorText(Error error) {
    switch (error) {
        case kFileNotFound:
            return "file not found";
        case kPathNotFound:
            return "path not found";
        case kAccessDenied:
            return "access denied";
        case kLockViolation:
            return "in use by another program";
        case kDiskWriteError:
            return "disk write error";
        default:
            return "DOS error " + std::to_string(number(error));
    }
}

}  // namespace dos
