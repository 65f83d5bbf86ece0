#include "common/tests/temp_drive.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new commontest::TempDrive);
    return RUN_ALL_TESTS();
}
