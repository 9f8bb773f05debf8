#include "ScriptedRandom.h"

#include "quintaro/Trainer.h"

#include <gtest/gtest.h>

namespace quintaro {
namespace {

TEST(TrainerSmoke, RightAnswerCountsAndDrawsNewTask) {
    testing::ScriptedRandom random{3, 4, 5, 6};
    Trainer trainer(random);
    trainer.NewTask(ExerciseKind::Add, 1);
    const CheckResult result = trainer.CheckAnswer(ExerciseKind::Add, "7", 1);
    EXPECT_EQ(result.verdict, Verdict::Right);
    EXPECT_EQ(result.counter.text, "1");
    ASSERT_TRUE(result.newTask.has_value());
    EXPECT_EQ(result.newTask->first, "5");
}

} // namespace
} // namespace quintaro
