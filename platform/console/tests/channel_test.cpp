// The channel's activation tokens: sent in pieces and put together again, whatever their length
// (a compositor's tokens have no set length).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/console/channel/protocol.h"

namespace {

using console::channel::kTokenPiece;
using console::channel::Message;

TEST(Channel, ATokenOfAnyLengthComesWhole) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
    const size_t lengths[] = {0, 1, kTokenPiece - 1, kTokenPiece, kTokenPiece + 1, 3 * kTokenPiece};
    for (const size_t length : lengths) {
        std::string token;
        for (size_t i = 0; i < length; ++i) token += static_cast<char>('a' + i % 26);
        ASSERT_TRUE(console::channel::sendToken(pair[0], token)) << length;
        std::string got;
        size_t messages = 0;
        for (bool last = false; !last; ++messages) {
            Message m;
            ASSERT_EQ(console::channel::receive(pair[1], m, nullptr, true), 1) << length;
            ASSERT_EQ(m.type, Message::kToken);
            last = console::channel::takeTokenPiece(m, got);
        }
        EXPECT_EQ(got, token);
        EXPECT_EQ(messages, length == 0 ? 1 : (length + kTokenPiece - 1) / kTokenPiece) << length;
    }
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace
