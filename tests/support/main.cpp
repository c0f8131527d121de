#include <gtest/gtest.h>

#include "support/modes.hpp"

namespace {

// Whatever a test calls, the floating-point modes must be as they were when it ends.
class ModesListener : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& /*test*/) override {
    EXPECT_EQ(qels::test::controlBits(), qels::test::kDefaultModes) << "modes were left changed";
    _mm_setcsr(qels::test::kDefaultModes);
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ModesListener);
  return RUN_ALL_TESTS();
}
