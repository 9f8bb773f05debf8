#include "OwnNameOnly.h"

namespace {
char defaultName[] = "quintaro";
}

OwnNameOnly::OwnNameOnly(char** argv) {
    // A program can be started with an empty argument list; the name is then its own.
    char* name =
        argv != nullptr && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : defaultName;
    values_[0] = name;
    values_[1] = nullptr;
}
