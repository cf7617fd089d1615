/*
 * Turns an event's value tree into the byte message laid out in EventWire.h, and back again.
 * QorEncodeEvent writes the 12-byte header with a zero body length, lets an Encoder write the
 * event descriptor recursively, then patches the body length in at offset 8. QorCheckEventHeader
 * validates a header on its own, so a receiver can learn the body length before the rest arrives.
 * QorDecodeEvent checks the header, requires exactly that many body bytes and lets a Decoder
 * rebuild the tree. Each Encoder or Decoder counts descriptors across its whole recursion, so one
 * instance serves one message.
 */
#include "EventWire.h"
#include "AppleEventsStorage.h"

#include <new>

namespace {

constexpr uint8_t kMagic[4] = {'Q', 'o', 'A', 'E'};

void PutU32(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back(uint8_t(value >> 24));
    out->push_back(uint8_t(value >> 16));
    out->push_back(uint8_t(value >> 8));
    out->push_back(uint8_t(value));
}

void PutU16(std::vector<uint8_t>* out, uint16_t value) {
    out->push_back(uint8_t(value >> 8));
    out->push_back(uint8_t(value));
}

void SetU32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
    (*out)[at] = uint8_t(value >> 24);
    (*out)[at + 1] = uint8_t(value >> 16);
    (*out)[at + 2] = uint8_t(value >> 8);
    (*out)[at + 3] = uint8_t(value);
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint16_t GetU16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

class Encoder {
public:
    explicit Encoder(std::vector<uint8_t>* out) : mOut(out) {}

    // False when the value breaks a limit or is not allowed where it stands.
    bool Put(const QorAEValue& value, int depth) {
        // mItems counts every descriptor this encoder writes, the event and its target included,
        // so the item limit applies to the whole message, not to each level.
        if (depth > kQorEventWireMaxDepth || ++mItems > kQorEventWireMaxItems)
            return false;
        if (value.type == typeAppleEvent && depth != 1)
            return false;
        PutU32(mOut, value.type);
        size_t lengthAt = mOut->size();
        // The length is not known until the payload is written, so four zero bytes hold its place
        // and SetU32 fills them in at the end.
        PutU32(mOut, 0);
        if (value.type == typeAppleEvent) {
            PutU32(mOut, value.eventClass);
            PutU32(mOut, value.eventID);
            // The event head is 4+4+2+4 = 14 bytes, the size GetEventHead reads back; the return
            // ID travels as 16 bits.
            PutU16(mOut, uint16_t(value.returnID));
            PutU32(mOut, uint32_t(value.transactionID));
            QorAEValue none;
            // Without a target, a default-constructed value is written in its place, so every
            // event payload holds a target descriptor where the decoder expects one.
            const QorAEValue& target = value.target.empty() ? none : value.target.front();
            if (!target.IsPlain() || !Put(target, depth + 1))
                return false;
        }
        if (value.IsPlain()) {
            mOut->insert(mOut->end(), value.bytes.begin(), value.bytes.end());
        } else {
            PutU32(mOut, uint32_t(value.items.size()));
            for (const QorAEItem& item : value.items) {
                if (value.IsKeyed())
                    PutU32(mOut, item.keyword);
                if (!Put(item.value, depth + 1))
                    return false;
            }
        }
        // The size includes the header and everything written before this descriptor, so this
        // check bounds the whole message at kQorEventWireMaxSize.
        if (mOut->size() > kQorEventWireMaxSize)
            return false;
        // Example: a 5-byte plain value whose type starts at offset n has its length field at n+4
        // and ends at n+13, so the length written is (n+13)-(n+4)-4 = 5.
        SetU32(mOut, lengthAt, uint32_t(mOut->size() - lengthAt - 4));
        return true;
    }

private:
    std::vector<uint8_t>* mOut;
    size_t mItems = 0;
};

class Decoder {
public:
    std::string mWhy;

    // Reads one descriptor from [*p, end); on success *p is past it.
    bool Get(const uint8_t** p, const uint8_t* end, int depth, QorAEValue* out) {
        if (depth > kQorEventWireMaxDepth)
            return Fail("nesting too deep");
        if (++mItems > kQorEventWireMaxItems)
            return Fail("too many items");
        if (end - *p < 8)
            return Fail("truncated descriptor");
        out->type = GetU32(*p);
        uint32_t length = GetU32(*p + 4);
        *p += 8;
        // The length is compared with what remains of the enclosing payload, not of the message,
        // so a child can never reach past its parent's end.
        if (length > size_t(end - *p))
            return Fail("length past the end");
        const uint8_t* payloadEnd = *p + length;
        // An event is allowed only at depth 1, and depth 1 must be an event; after its head and
        // target, the event goes on to read keyed items below, just like a record.
        if (out->type == typeAppleEvent) {
            if (depth != 1)
                return Fail("event inside an event");
            if (!GetEventHead(p, payloadEnd, depth, out))
                return false;
        } else if (depth == 1) {
            return Fail("not an event");
        }
        if (out->IsPlain()) {
            if (out->type == typeNull && length != 0)
                return Fail("null descriptor with data");
            out->bytes.assign(*p, payloadEnd);
            *p = payloadEnd;
            return true;
        }
        if (payloadEnd - *p < 4)
            return Fail("truncated count");
        uint32_t count = GetU32(*p);
        *p += 4;
        // Every item takes at least 8 bytes (12 with its keyword): a count that cannot fit is
        // refused before anything is allocated for it.
        size_t smallest = out->IsKeyed() ? 12 : 8;
        // count is checked against the item limit first, so count * smallest cannot overflow.
        // Example: with 100 bytes left, a record that claims 9 items needs 108 bytes and is
        // refused.
        if (count > kQorEventWireMaxItems || count * smallest > size_t(payloadEnd - *p))
            return Fail("too many items");
        out->items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            QorAEItem item{typeWildCard, {}};
            if (out->IsKeyed()) {
                if (payloadEnd - *p < 4)
                    return Fail("truncated keyword");
                item.keyword = GetU32(*p);
                *p += 4;
                // Duplicates are found by scanning the items already read; with the item limit per
                // message, this scan stays bounded.
                for (const QorAEItem& earlier : out->items)
                    if (earlier.keyword == item.keyword)
                        return Fail("keyword given twice");
            }
            if (!Get(p, payloadEnd, depth + 1, &item.value))
                return false;
            out->items.push_back(std::move(item));
        }
        // Every list, record or event payload must be used up exactly; spare bytes after the last
        // item are refused, not ignored.
        if (*p != payloadEnd)
            return Fail("bytes left in a descriptor");
        return true;
    }

private:
    size_t mItems = 0;

    bool Fail(const char* why) {
        mWhy = why;
        return false;
    }

    bool GetEventHead(const uint8_t** p, const uint8_t* end, int depth, QorAEValue* out) {
        if (end - *p < 14)
            return Fail("truncated event");
        out->eventClass = GetU32(*p);
        out->eventID = GetU32(*p + 4);
        out->returnID = AEReturnID(GetU16(*p + 8));
        out->transactionID = AETransactionID(GetU32(*p + 10));
        *p += 14;
        QorAEValue target;
        if (!Get(p, end, depth + 1, &target))
            return false;
        if (!target.IsPlain())
            return Fail("target is not a plain value");
        // A typeNull target counts as no target, so the decoded event's target list is either
        // empty or holds one plain value.
        if (target.type != typeNull)
            out->target.push_back(std::move(target));
        return true;
    }
};

} // namespace

OSErr QorEncodeEvent(const AppleEvent* event, std::vector<uint8_t>* message) {
    const QorAEValue* value = QorAEValueOf(event);
    if (!message || !value || value->type != typeAppleEvent)
        return paramErr;
    try {
        message->assign(kMagic, kMagic + 4);
        PutU16(message, kQorEventWireVersion);
        PutU16(message, 0);
        PutU32(message, 0);
        if (!Encoder(message).Put(*value, 1)) {
            message->clear();
            return paramErr;
        }
        // The body length covers everything after the 12-byte header; it sits at offset 8, after
        // the magic, the version and the reserved field.
        SetU32(message, 8, uint32_t(message->size() - kQorEventWireHeaderSize));
        return noErr;
    } catch (const std::bad_alloc&) {
        message->clear();
        return memFullErr;
    }
}

OSErr QorCheckEventHeader(const uint8_t* header, size_t size, uint32_t* bodyLength,
                          std::string* why) {
    auto fail = [&](const char* reason) {
        if (why)
            *why = reason;
        return errAECorruptData;
    };
    if (!header || size < kQorEventWireHeaderSize)
        return fail("truncated header");
    if (header[0] != kMagic[0] || header[1] != kMagic[1] || header[2] != kMagic[2] ||
        header[3] != kMagic[3])
        return fail("not an event message");
    if (GetU16(header + 4) != kQorEventWireVersion)
        return fail("unsupported version");
    if (GetU16(header + 6) != 0)
        return fail("reserved bits set");
    uint32_t length = GetU32(header + 8);
    // The largest body allowed is 262144 - 12 = 262132 bytes, so header plus body never exceed
    // kQorEventWireMaxSize.
    if (length > kQorEventWireMaxSize - kQorEventWireHeaderSize)
        return fail("message too large");
    if (bodyLength)
        *bodyLength = length;
    return noErr;
}

OSErr QorDecodeEvent(const uint8_t* message, size_t size, AppleEvent* event, std::string* why) {
    if (!event)
        return paramErr;
    AEInitializeDesc(event);
    uint32_t bodyLength = 0;
    OSErr status = QorCheckEventHeader(message, size, &bodyLength, why);
    if (status)
        return status;
    // The header check guarantees that size is at least 12, so this subtraction cannot wrap; any
    // difference from bodyLength is reported as truncation or as trailing bytes.
    if (size - kQorEventWireHeaderSize != bodyLength) {
        if (why)
            *why = size - kQorEventWireHeaderSize < bodyLength ? "truncated message"
                                                               : "bytes after the message";
        return errAECorruptData;
    }
    try {
        Decoder decoder;
        QorAEValue value;
        const uint8_t* p = message + kQorEventWireHeaderSize;
        const uint8_t* end = message + size;
        if (!decoder.Get(&p, end, 1, &value) || p != end) {
            if (why)
                *why = decoder.mWhy.empty() ? "bytes after the event" : decoder.mWhy;
            return errAECorruptData;
        }
        return QorAEDescFromValue(std::move(value), event);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
}
