// Packet headers rewritten and packets merged, from any bytes: a refused merge
// says why; a merge is a closed packet holding both sides' messages, a packet
// re-addressed alone keeps its messages under the new header.

#include <optional>
#include <string>

#include "fuzz/fuzz_address.h"
#include "fuzz/fuzz_input.h"
#include "outbound/mergecontent.h"
#include "outbound/nodeaddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const outbound::NodeAddress b = fuzz::address(in);
    // The password is 0 to 11 bytes long: a length byte of 14 gives 14 % 12 = 2. take() gives
    // fewer when the input runs out.
    const std::string password(in.take(in.byte() % 12));
    const bool merge = in.byte() & 1;
    // An empty target is still a merge; only nullopt means that the packet is re-addressed alone.
    const std::optional<std::string> target =
        merge ? std::optional<std::string>(in.take(in.word())) : std::nullopt;
    const std::string_view source = in.rest();

    const std::string header = outbound::rewritePacketHeader(source, password, b);
    fuzz::check(header.size() == outbound::kPacketHeaderSize, "a header is 58 bytes");

    const outbound::BytesSource sourceBytes(source);
    const std::optional<outbound::BytesSource> targetBytes =
        target ? std::optional<outbound::BytesSource>(*target) : std::nullopt;
    const outbound::PlannedContent planned =
        outbound::CopyPacket(sourceBytes, targetBytes ? &*targetBytes : nullptr, password, b);
    const std::optional<std::string> built = outbound::contentBytes(planned);
    if (!planned.error.empty()) {
        fuzz::check(!built, "a refusal makes no content");
        return 0;
    }
    fuzz::check(built && static_cast<int64_t>(built->size()) == planned.size,
                "the content is as long as planned");
    // substr() throws when the source is shorter than a header, so this line relies on
    // CopyPacket() having refused such a source above.
    const std::string_view messages = source.substr(outbound::kPacketHeaderSize);
    if (target) {
        // The length is given because a view made from the bare literal would end at its first
        // zero and be empty, and every string ends with that.
        fuzz::check(built->ends_with(std::string_view("\0\0", 2)), "a merge makes a closed packet");
        // The target's two closing bytes make way for the source's messages. A target of 100 bytes
        // and a source of 160 give 98 + (160 - 58) = 200 bytes.
        const std::string_view kept = std::string_view(*target).substr(0, target->size() - 2);
        fuzz::check(built->size() == kept.size() + messages.size() &&
                        built->compare(0, kept.size(), kept) == 0,
                    "the target stays in front");
    } else {
        fuzz::check(*built == header + std::string(messages), "the source under its new header");
    }
    return 0;
}
