/*
 * Test source. Register fails while a failure reason is set and otherwise counts the registration.
 * Run drains the queue and then ends as a lost connection would. Allow records every id and always
 * succeeds.
 */
#include "PowerSourceFake.h"

#include <cerrno>

bool QorFakePowerSource::Register(std::string* outReason) {
    if (!mFailure.empty()) {
        *outReason = mFailure;
        return false;
    }
    mRegistered = true;
    ++mRegistrations;
    return true;
}

int QorFakePowerSource::Run(const std::function<void(natural_t, intptr_t)>& deliver,
                            std::string* outReason) {
    while (!mQueue.empty()) {
        natural_t type = mQueue.front();
        mQueue.pop_front();
        // A message queued after Deregister is still consumed but neither delivered nor given an
        // id.
        if (mRegistered)
            deliver(type, ++mLastId);
    }
    *outReason = "no more messages";
    return -ECONNRESET;
}

IOReturn QorFakePowerSource::Allow(intptr_t id) {
    mAllowed.push_back(id);
    return kIOReturnSuccess;
}
