// A disk that fills up part way through a write, for this process: while a FileSizeLimit lives, no
// file may grow beyond `bytes` (the process's file-size limit), and a write past it fails with
// EFBIG as a write to a full disk fails (the signal the system would send instead is ignored
// meanwhile). The earlier limit and signal handling come back when it goes.
#pragma once

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_before);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _before;
        limit.rlim_cur = bytes;
        _set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isSet() const { return _set; }

private:
    rlimit _before{};
    void (*_handler)(int) = SIG_DFL;
    bool _set = false;
};
