/*
 * Implements the descriptor operations of AppleEvents.h over a tree of QorAEValue. Each descriptor
 * with data owns one heap OpaqueAEDataStorageType, and its value must carry the same type as the
 * descriptor; QorAEValueOf checks that match before any read. Creators and getters reset their
 * result to typeNull, build or copy a QorAEValue, and hand it to QorAEDescFromValue. Putters
 * deep-copy the source value into a list (PutListed) or into a record or event (PutKeyed). An
 * event's attributes live in their own fields of the value, not among its items, and
 * AEGetAttributePtr turns them into bytes on request.
 */
#include "AppleEvents.h"
#include "AppleEventsStorage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Shared read-only value that QorAEValueOf returns for a typeNull descriptor without data, so
// readers need no special case for it.
const QorAEValue kNullValue;

// Allocation failures become memFullErr: the descriptor operations report statuses only.
template <class Operation> OSErr Guarded(Operation operation) {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (const std::length_error&) {
        return memFullErr;
    }
}

// Unlike QorAEValueOf, this gives null for a typeNull descriptor without data. Putting into an
// uninitialized or disposed descriptor therefore fails with errAENotAEDesc and never writes to the
// shared null value.
QorAEValue* MutableValueOf(AEDesc* desc) {
    if (!desc || !desc->dataHandle || desc->dataHandle->value.type != desc->descriptorType)
        return nullptr;
    return &desc->dataHandle->value;
}

// A null dataPtr is allowed only with dataSize 0 and gives an empty value. Containers are refused
// because their contents are items, not bytes. typeNull must stay empty so it matches a descriptor
// that has no data.
OSErr PlainValue(DescType typeCode, const void* dataPtr, long dataSize, QorAEValue* out) {
    if (dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    if (typeCode == typeAEList || typeCode == typeAERecord || typeCode == typeAppleEvent)
        return paramErr;
    if (typeCode == typeNull && dataSize != 0)
        return paramErr;
    out->type = typeCode;
    const auto* bytes = static_cast<const uint8_t*>(dataPtr);
    out->bytes.assign(bytes, bytes + dataSize);
    return noErr;
}

// The full size goes to actualSize even when the copy is cut short: a 10-byte value read with
// maximumSize 4 copies 4 bytes and reports 10. maximumSize 0 with a null dataPtr only queries the
// type and size.
OSErr CopyData(const QorAEValue& value, DescType* actualType, void* dataPtr, long maximumSize,
               long* actualSize) {
    if (!value.IsPlain())
        return errAEWrongDataType;
    if (maximumSize < 0 || (maximumSize > 0 && !dataPtr))
        return paramErr;
    if (actualType)
        *actualType = value.type;
    if (actualSize)
        *actualSize = long(value.bytes.size());
    size_t n = std::min(value.bytes.size(), size_t(maximumSize));
    if (n)
        memcpy(dataPtr, value.bytes.data(), n);
    return noErr;
}

// No coercion is done: typeWildCard accepts any type, otherwise the two types must be equal.
bool Accepts(DescType desiredType, DescType actual) {
    return desiredType == typeWildCard || desiredType == actual;
}

// The counter persists across calls. After 32767 the increment wraps to a non-positive value and
// the counter restarts at 1, so results stay within 1..32767 and never equal
// kAutoGenerateReturnID.
AEReturnID NextReturnID() {
    static AEReturnID next = 0;
    if (++next <= 0)
        next = 1;
    return next;
}

// Records and events share this path. A keyword already present is overwritten in place, keeping
// the position AEGetNthDesc indexes, and a new keyword is appended; an event cannot be nested
// inside another.
OSErr PutKeyed(AEDesc* container, AEKeyword keyword, QorAEValue&& value) {
    QorAEValue* target = MutableValueOf(container);
    if (!target)
        return errAENotAEDesc;
    if (!target->IsKeyed())
        return errAEWrongDataType;
    if (value.type == typeAppleEvent)
        return errAEWrongDataType;
    for (QorAEItem& item : target->items) {
        if (item.keyword == keyword) {
            item.value = std::move(value);
            return noErr;
        }
    }
    target->items.push_back({keyword, std::move(value)});
    return noErr;
}

// Indices are 1-based. With 3 items, index 0 or 4 appends and index 2 replaces the second item;
// index 5 or a negative index gives errAEIllegalIndex. List items carry typeWildCard as their
// keyword.
OSErr PutListed(AEDescList* list, long index, QorAEValue&& value) {
    QorAEValue* target = MutableValueOf(list);
    if (!target)
        return errAENotAEDesc;
    if (!target->IsList())
        return errAEWrongDataType;
    if (value.type == typeAppleEvent)
        return errAEWrongDataType;
    if (index < 0)
        return errAEIllegalIndex;
    long count = long(target->items.size());
    if (index == 0 || index == count + 1)
        target->items.push_back({typeWildCard, std::move(value)});
    else if (index <= count)
        target->items[size_t(index - 1)].value = std::move(value);
    else
        return errAEIllegalIndex;
    return noErr;
}

// This is a linear search over the parameters. status is written only on failure, so callers start
// it at noErr.
const QorAEValue* FindParam(const AppleEvent* event, AEKeyword keyword, OSErr* status) {
    const QorAEValue* value = QorAEValueOf(event);
    if (!value) {
        *status = errAENotAEDesc;
        return nullptr;
    }
    if (!value->IsKeyed()) {
        *status = errAEWrongDataType;
        return nullptr;
    }
    for (const QorAEItem& item : value->items)
        if (item.keyword == keyword)
            return &item.value;
    *status = errAEDescNotFound;
    return nullptr;
}

} // namespace

// A descriptor whose type disagrees with its stored value, or a non-null type without data, reads
// as null; callers report that as errAENotAEDesc.
const QorAEValue* QorAEValueOf(const AEDesc* desc) {
    if (!desc)
        return nullptr;
    if (!desc->dataHandle)
        return desc->descriptorType == typeNull ? &kNullValue : nullptr;
    if (desc->dataHandle->value.type != desc->descriptorType)
        return nullptr;
    return &desc->dataHandle->value;
}

// A typeNull value allocates nothing and leaves the result as {typeNull, nullptr}, the form
// QorAEValueOf expects.
OSErr QorAEDescFromValue(QorAEValue&& value, AEDesc* result) {
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    if (value.type == typeNull)
        return noErr;
    return Guarded([&] {
        // The type is saved first because the move on the next line empties value.
        DescType type = value.type;
        result->dataHandle = new OpaqueAEDataStorageType{std::move(value)};
        result->descriptorType = type;
        return noErr;
    });
}

void AEInitializeDesc(AEDesc* desc) {
    if (!desc)
        return;
    desc->descriptorType = typeNull;
    desc->dataHandle = nullptr;
}

// result is reset before validation, so on any failure it is left as an empty typeNull descriptor
// that AEDisposeDesc accepts.
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, long dataSize, AEDesc* result) {
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    return Guarded([&] {
        QorAEValue value;
        OSErr status = PlainValue(typeCode, dataPtr, dataSize, &value);
        return status ? status : QorAEDescFromValue(std::move(value), result);
    });
}

// The factoring arguments are ignored, and the new container starts with no items.
OSErr AECreateList(const void*, long, bool isRecord, AEDescList* resultList) {
    if (!resultList)
        return paramErr;
    QorAEValue value;
    value.type = isRecord ? typeAERecord : typeAEList;
    return QorAEDescFromValue(std::move(value), resultList);
}

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result) {
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    const QorAEValue* address = QorAEValueOf(target);
    if (!address)
        return errAENotAEDesc;
    // The address must be a plain value. It is copied into the event's target, which then holds
    // the single element that keyAddressAttr reads.
    if (!address->IsPlain() || address->type == typeAppleEvent)
        return errAEWrongDataType;
    return Guarded([&] {
        QorAEValue event;
        event.type = typeAppleEvent;
        event.eventClass = eventClass;
        event.eventID = eventID;
        // kAutoGenerateReturnID draws a fresh positive ID from NextReturnID; any other value is
        // stored as given.
        event.returnID = returnID == kAutoGenerateReturnID ? NextReturnID() : returnID;
        event.transactionID = transactionID;
        event.target.push_back(*address);
        return QorAEDescFromValue(std::move(event), result);
    });
}

OSErr AEDisposeDesc(AEDesc* desc) {
    if (!desc)
        return paramErr;
    // Deleting a null handle does nothing, so disposing of a typeNull descriptor, or disposing of
    // one twice, succeeds.
    delete desc->dataHandle;
    AEInitializeDesc(desc);
    return noErr;
}

OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result) {
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    const QorAEValue* value = QorAEValueOf(desc);
    if (!value)
        return errAENotAEDesc;
    // QorAEValue(*value) deep-copies the whole tree, including nested items and an event's target,
    // before result takes ownership.
    return Guarded([&] { return QorAEDescFromValue(QorAEValue(*value), result); });
}

OSErr AEPutDesc(AEDescList* list, long index, const AEDesc* desc) {
    const QorAEValue* value = QorAEValueOf(desc);
    if (!value)
        return errAENotAEDesc;
    return Guarded([&] { return PutListed(list, index, QorAEValue(*value)); });
}

OSErr AEPutPtr(AEDescList* list, long index, DescType typeCode, const void* dataPtr,
               long dataSize) {
    return Guarded([&] {
        QorAEValue value;
        OSErr status = PlainValue(typeCode, dataPtr, dataSize, &value);
        return status ? status : PutListed(list, index, std::move(value));
    });
}

OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc) {
    const QorAEValue* value = QorAEValueOf(desc);
    if (!value)
        return errAENotAEDesc;
    return Guarded([&] { return PutKeyed(event, keyword, QorAEValue(*value)); });
}

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType typeCode, const void* dataPtr,
                    long dataSize) {
    return Guarded([&] {
        QorAEValue value;
        OSErr status = PlainValue(typeCode, dataPtr, dataSize, &value);
        return status ? status : PutKeyed(event, keyword, std::move(value));
    });
}

// Records and events count their parameters and lists count their items. A plain descriptor has no
// items and gives errAEWrongDataType.
OSErr AECountItems(const AEDescList* list, long* count) {
    if (!count)
        return paramErr;
    const QorAEValue* value = QorAEValueOf(list);
    if (!value)
        return errAENotAEDesc;
    if (value->IsPlain())
        return errAEWrongDataType;
    *count = long(value->items.size());
    return noErr;
}

OSErr AEGetNthDesc(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword,
                   AEDesc* result) {
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    const QorAEValue* value = QorAEValueOf(list);
    if (!value)
        return errAENotAEDesc;
    if (value->IsPlain())
        return errAEWrongDataType;
    if (index < 1 || index > long(value->items.size()))
        return errAEIllegalIndex;
    // Records and events pass as well as lists, since only plain values are refused; index 1 is
    // the first item.
    const QorAEItem& item = value->items[size_t(index - 1)];
    if (!Accepts(desiredType, item.value.type))
        return errAECoercionFail;
    if (keyword)
        *keyword = item.keyword;
    return Guarded([&] { return QorAEDescFromValue(QorAEValue(item.value), result); });
}

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType,
                     AEDesc* result) {
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    OSErr status = noErr;
    const QorAEValue* param = FindParam(event, keyword, &status);
    if (!param)
        return status;
    // Only the exact type or typeWildCard passes: asking for typeUTF8Text when the parameter is
    // typeChar gives errAECoercionFail.
    if (!Accepts(desiredType, param->type))
        return errAECoercionFail;
    return Guarded([&] { return QorAEDescFromValue(QorAEValue(*param), result); });
}

OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType,
                    DescType* actualType, void* dataPtr, long maximumSize, long* actualSize) {
    OSErr status = noErr;
    const QorAEValue* param = FindParam(event, keyword, &status);
    if (!param)
        return status;
    if (!Accepts(desiredType, param->type))
        return errAECoercionFail;
    return CopyData(*param, actualType, dataPtr, maximumSize, actualSize);
}

OSErr AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType,
                        DescType* actualType, void* dataPtr, long maximumSize, long* actualSize) {
    const QorAEValue* value = QorAEValueOf(event);
    if (!value)
        return errAENotAEDesc;
    if (value->type != typeAppleEvent)
        return errAEWrongDataType;
    QorAEValue attribute;
    // The number is copied in native byte order. For size 2 only the low 16 bits are kept, as a
    // signed short, so a return ID of -1 becomes the two bytes of int16 -1.
    auto put = [&](DescType type, uint32_t number, size_t size) {
        attribute.type = type;
        uint8_t bytes[4];
        memcpy(bytes, &number, 4); // native order, as the caller reads the C type back
        if (size == 2) {
            int16_t shortNumber = int16_t(number);
            memcpy(bytes, &shortNumber, 2);
        }
        attribute.bytes.assign(bytes, bytes + size);
    };
    // An event without a target has no address attribute and falls through to errAEDescNotFound.
    if (keyword == keyEventClassAttr)
        put(typeType, value->eventClass, 4);
    else if (keyword == keyEventIDAttr)
        put(typeType, value->eventID, 4);
    else if (keyword == keyReturnIDAttr)
        put(typeSInt16, uint32_t(int32_t(value->returnID)), 2);
    else if (keyword == keyTransactionIDAttr)
        put(typeSInt32, uint32_t(value->transactionID), 4);
    else if (keyword == keyAddressAttr && !value->target.empty())
        attribute = value->target.front();
    else
        return errAEDescNotFound;
    if (!Accepts(desiredType, attribute.type))
        return errAECoercionFail;
    return CopyData(attribute, actualType, dataPtr, maximumSize, actualSize);
}

OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType,
                         AEDesc* result) {
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    // Every attribute except the address fits in 4 bytes. Such an attribute is read through
    // AEGetAttributePtr into this buffer and wrapped as a plain descriptor of the reported type
    // and size.
    uint8_t bytes[4];
    DescType type = typeNull;
    long size = 0;
    const QorAEValue* value = QorAEValueOf(event);
    // The address is a full descriptor that may be longer than 4 bytes, so it is copied directly
    // instead of through the buffer.
    if (keyword == keyAddressAttr && value && value->type == typeAppleEvent &&
        !value->target.empty()) {
        if (!Accepts(desiredType, value->target.front().type))
            return errAECoercionFail;
        return Guarded(
            [&] { return QorAEDescFromValue(QorAEValue(value->target.front()), result); });
    }
    OSErr status = AEGetAttributePtr(event, keyword, desiredType, &type, bytes, 4, &size);
    return status ? status : AECreateDesc(type, bytes, size, result);
}

long AEGetDescDataSize(const AEDesc* desc) {
    const QorAEValue* value = QorAEValueOf(desc);
    // An invalid descriptor also gives 0, so 0 does not tell an empty value from an error.
    return value && value->IsPlain() ? long(value->bytes.size()) : 0;
}

OSErr AEGetDescData(const AEDesc* desc, void* dataPtr, long maximumSize) {
    const QorAEValue* value = QorAEValueOf(desc);
    if (!value)
        return errAENotAEDesc;
    // CopyData refuses lists, records and events with errAEWrongDataType.
    return CopyData(*value, nullptr, dataPtr, maximumSize, nullptr);
}
