#pragma once

#include <string>
#include <vector>

// The account and session steps the system's cron takes for every job, through PAM: the
// account must be usable now (not expired, not locked, allowed at this hour), and the job gets
// the session's limits, login uid and environment. The process must be root; the session is
// opened in it before it changes to the account, and closed by the same process after the job
// (the job runs in a child of it, as cron runs it). Where the system has no configuration for
// the service, PAM uses its "other" service.

/// The service name the system's cron uses.
inline constexpr char kQorCronPamService[] = "cron";

class QorAccountSession {
public:
    QorAccountSession() = default;
    ~QorAccountSession() { Close(); }
    QorAccountSession(const QorAccountSession&) = delete;
    QorAccountSession& operator=(const QorAccountSession&) = delete;

    /// Starts PAM for user with service, checks the account, establishes its credentials and
    /// opens the session. 0, or the PAM status of the step that refused, with the reason in
    /// outWhy; nothing is left open then.
    int Open(const char* service, const char* user, std::string* outWhy);

    /// The variables the session set ("NAME=value"), for the job's environment.
    std::vector<std::string> Environment() const;

    /// Closes the session and deletes the credentials; nothing when none is open.
    void Close();

private:
    struct pam_handle* mHandle = nullptr;
    bool mSessionOpen = false;
    bool mCredentials = false;
};
