/*
 * Runs PAM for a job without a conversation partner. The steps are start, account check,
 * credentials, then session, and each one runs only after the previous one succeeded. mCredentials
 * and mSessionOpen record which steps took effect, so Close undoes exactly those, session before
 * credentials.
 */
#include "AccountSession.h"

#include <cstdlib>
#include <security/pam_appl.h>

namespace {

// Nobody is there to answer: a module that asks a question is refused, messages are dropped.
int NoConversation(int count, const pam_message** messages, pam_response** responses, void*) {
    // A single prompt anywhere refuses the whole batch. Informational and error messages need no
    // reply, so the responses are left null.
    for (int i = 0; i < count; ++i)
        if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF ||
            messages[i]->msg_style == PAM_PROMPT_ECHO_ON)
            return PAM_CONV_ERR;
    *responses = nullptr;
    return PAM_SUCCESS;
}

const pam_conv kConversation = {NoConversation, nullptr};

} // namespace

int QorAccountSession::Open(const char* service, const char* user, std::string* outWhy) {
    // Any earlier session is closed first, so an object holds at most one handle.
    Close();
    int status = pam_start(service, user, &kConversation, &mHandle);
    if (status != PAM_SUCCESS) {
        *outWhy = std::string("cannot start the account check for ") + user;
        mHandle = nullptr;
        return status;
    }
    // Names the stage whose failure is reported, so a locked account reads "cron refused the
    // account of <user>: …".
    const char* step = "account";
    status = pam_acct_mgmt(mHandle, PAM_SILENT);
    if (status == PAM_SUCCESS) {
        step = "credentials";
        status = pam_setcred(mHandle, PAM_ESTABLISH_CRED | PAM_SILENT);
        mCredentials = status == PAM_SUCCESS;
    }
    if (status == PAM_SUCCESS) {
        step = "session";
        status = pam_open_session(mHandle, PAM_SILENT);
        mSessionOpen = status == PAM_SUCCESS;
    }
    if (status != PAM_SUCCESS) {
        *outWhy = std::string(service) + " refused the " + step + " of " + user + ": " +
                  pam_strerror(mHandle, status);
        Close();
    }
    return status;
}

std::vector<std::string> QorAccountSession::Environment() const {
    std::vector<std::string> environment;
    if (!mHandle)
        return environment;
    // Every entry and the list are heap copies that the caller owns; each is copied into a string
    // and then freed.
    char** list = pam_getenvlist(mHandle);
    if (!list)
        return environment;
    for (char** entry = list; *entry; ++entry) {
        environment.emplace_back(*entry);
        free(*entry);
    }
    free(list);
    return environment;
}

void QorAccountSession::Close() {
    if (!mHandle)
        return;
    int status = PAM_SUCCESS;
    if (mSessionOpen)
        status = pam_close_session(mHandle, PAM_SILENT);
    if (mCredentials)
        (void)pam_setcred(mHandle, PAM_DELETE_CRED | PAM_SILENT);
    (void)pam_end(mHandle, status);
    mHandle = nullptr;
    mSessionOpen = mCredentials = false;
}
