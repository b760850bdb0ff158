// The debug channel with both sides in one process: the handshake, queued messages keep their
// order, long messages go in pieces, a channel opened before its creator exists stays unusable,
// and the end delivers what was queued and "EXIT".
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "net/ProcessCommunication.h"

namespace {

// The debugger's side: collects each message and replies with it upper-cased.
class CCollector : public CProcessCommunication {
public:
    using CProcessCommunication::CProcessCommunication;
    std::vector<std::string> messages;

protected:
    void OnRequest(std::string& message) override
    {
        messages.push_back(message);
        for (char& c : message) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
};

class CReplies : public CProcessCommunication {
public:
    using CProcessCommunication::CProcessCommunication;
    std::vector<std::string> replies;

protected:
    void OnReply(const std::string& message) override { replies.push_back(message); }
};

std::string UniqueName()
{
    static int count = 0;
    return "VelmoraTest_" + std::to_string(getpid()) + "_" + std::to_string(++count);
}

TEST(ProcessCommunication, MessagesGoOneAtATimeInOrder)
{
    std::string name = UniqueName();
    CCollector debugger(name, 64);
    CReplies engine(name, 0);
    ASSERT_TRUE(debugger.IsValid());
    ASSERT_TRUE(engine.IsValid());
    EXPECT_FALSE(engine.Send("one", 3));
    EXPECT_FALSE(engine.Send("two", 3));     // waits for the reply to "one"
    EXPECT_FALSE(engine.Send("three", 5));
    EXPECT_TRUE(engine.IsAwaitingReply());
    EXPECT_EQ(engine.GetQueuedCount(), 2u);
    for (int k = 0; k < 3; ++k) {
        debugger.Update();
        engine.Update();
    }
    EXPECT_EQ(debugger.messages, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(engine.replies, (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    EXPECT_TRUE(debugger.Send("x", 1));   // the creating side only answers
}

TEST(ProcessCommunication, LongMessagesGoInPieces)
{
    std::string name = UniqueName();
    CCollector debugger(name, 4 + 10);
    CReplies engine(name, 0);
    ASSERT_EQ(engine.GetCapacity(), 10u);
    std::string text = "0123456789abcdefghijKLM";
    engine.Send(text.c_str(), text.size() + 1);
    for (int k = 0; k < 4; ++k) {
        debugger.Update();
        engine.Update();
    }
    EXPECT_EQ(debugger.messages, (std::vector<std::string>{"0123456789", "abcdefghij", std::string("KLM\0", 4)}));
}

TEST(ProcessCommunication, OpenedBeforeTheDebuggerStaysUnusable)
{
    std::string name = UniqueName();
    CReplies early(name, 0);
    CCollector debugger(name, 64);
    EXPECT_FALSE(early.IsValid());
    EXPECT_TRUE(early.Send("lost", 4));
    EXPECT_TRUE(early.Update());
    debugger.Update();
    EXPECT_TRUE(debugger.messages.empty());
}

TEST(ProcessCommunication, QueueIsBoundedWhileNoReplyComes)
{
    std::string name = UniqueName();
    CCollector debugger(name, 1 << 16);
    CReplies engine(name, 0);
    const std::string line(60000, 'x');
    for (size_t sent = 0; sent < 3 * CProcessCommunication::maxQueuedBytes; sent += line.size())
        engine.Send(line.data(), line.size());
    EXPECT_LE(engine.GetQueuedCount() * line.size(), CProcessCommunication::maxQueuedBytes);
}

TEST(ProcessCommunication, FinishDeliversTheQueueAndTheLastMessage)
{
    std::string name = UniqueName();
    CCollector debugger(name, 64);
    CReplies engine(name, 0);
    engine.Send("log", 3);
    // The debugger answers from another process; here a child plays it.
    pid_t child = fork();
    if (child == 0) {
        for (int k = 0; k < 2; ++k) debugger.Update(5000);
        _exit(debugger.messages == std::vector<std::string>{"log", std::string("EXIT", 5)} ? 0 : 1);
    }
    EXPECT_FALSE(engine.Finish("EXIT", 5, 10000));
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
}

}  // namespace
