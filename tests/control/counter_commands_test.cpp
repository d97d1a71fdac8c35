/*
 * Command 104 subs 150 and 151: the record and stream counters' states as
 * a host sets and reads them (b4 the state, b5 0 record or other stream).
 */
#include "tests/control/command_fixture.h"

#include "core/counter_state.h"

class CounterCommandTest : public CommandTest {};

TEST_F(CounterCommandTest, StatesAreSetAndReadBySelector) {
    struct Step {
        const char *what;
        std::string request, answer;
    } steps[] = {
        {"record runs", Request(0, 1, 104, 150, 1, 0, 9), Answer(0, 1, 104, 150, 1, 0, 0)},
        {"stream held", Request(0, 2, 104, 150, 2, 1, 9), Answer(0, 2, 104, 150, 2, 1, 0)},
        {"any non-zero b5 is the stream", Request(0, 3, 104, 151, 0, 200),
         Answer(0, 3, 104, 151, 2, 200, 0)},
        {"record read", Request(0, 4, 104, 151, 7, 0, 7), Answer(0, 4, 104, 151, 1, 0, 0)},
    };
    for (const Step &s : steps) EXPECT_EQ(AskOne(s.request), s.answer) << s.what;
    EXPECT_EQ(Counter_GetRecordState(), COUNTER_RUNNING);
    EXPECT_EQ(Counter_GetStreamState(), COUNTER_HELD);
    /* In its other blink phase a held counter still answers 2. */
    Counter_Stream()->state = COUNTER_HELD_BLINK;
    EXPECT_EQ(AskOne(Request(0, 5, 104, 151, 0, 1)), Answer(0, 5, 104, 151, 2, 1, 0));
    EXPECT_EQ(AskOne(Request(0, 6, 104, 150, 0x35, 0)), Answer(0, 6, 104, 150, 5, 0, 0))
        << "the state is kept whole, answered & 15";
    EXPECT_EQ(Counter_GetRecordState(), 0x35);
}
