// The per-thread interface: one handle per thread in a thread-local slot, a
// convenience over the handle functions. A thread's handle lives from its
// tabulix_sopen to its tabulix_sclose, or to the end of the thread.
#include "tabulix.h"

#include "errorreport.h"

using tabulix_impl::tabulix_fatalerror;

namespace {

// Ties the handle to the life of the thread: the destructor runs when the thread ends. It passes a
// null handle on if none is open by then.
struct ThreadHandle {
    t_tabulixbin* handle = nullptr;
    ~ThreadHandle() { tabulix_close(handle); }
};

thread_local ThreadHandle tabulix_key;

// Reports the missing handle under the name of the public function that was called, then returns
// null, which the callers turn into their 0 result.
t_tabulixbin* threadHandleOf(const char* function)
{
    if (tabulix_key.handle == nullptr)
        tabulix_fatalerror("tabulix_sopen must be called before %s (for each thread).\n", function);
    return tabulix_key.handle;
}

} // namespace

extern "C" {

int tabulix_sopen(const char* filename)
{
    // The new file is opened before the old one is closed, so a failed open leaves the thread's
    // previous handle in use.
    t_tabulixbin* handle = tabulix_open(filename);
    if (handle == nullptr)
        return 0;
    // On the first open of a thread the handle closed here is null.
    tabulix_close(tabulix_key.handle);
    tabulix_key.handle = handle;
    return 1;
}

int tabulixinit(const char* filename)
{
    return tabulix_sopen(filename);
}

void tabulix_sclose(void)
{
    if (threadHandleOf("tabulix_sclose") == nullptr)
        return;
    tabulix_close(tabulix_key.handle);
    // Without this reset the destructor, or a later tabulix_sopen, would close the same handle
    // again.
    tabulix_key.handle = nullptr;
}

// Without an open handle the result is 0 and PV is left as it was.
int tabulix_scompute(double JD0, double time, int target, int centre, double* PV)
{
    t_tabulixbin* handle = threadHandleOf("tabulix_scompute");
    return handle == nullptr ? 0 : tabulix_compute(handle, JD0, time, target, centre, PV);
}

int tabulix(double JD0, double time, int target, int centre, double* PV)
{
    return tabulix_scompute(JD0, time, target, centre, PV);
}

int tabulix_sgetconstant(const char* name, double* value)
{
    t_tabulixbin* handle = threadHandleOf("tabulix_sgetconstant");
    return handle == nullptr ? 0 : tabulix_getconstant(handle, name, value);
}

// A result of 0 also stands for a thread without an open handle, which has then been reported.
int tabulix_sgetconstantcount(void)
{
    t_tabulixbin* handle = threadHandleOf("tabulix_sgetconstantcount");
    return handle == nullptr ? 0 : tabulix_getconstantcount(handle);
}

int tabulix_sgetconstantindex(int index, char* name, double* value)
{
    t_tabulixbin* handle = threadHandleOf("tabulix_sgetconstantindex");
    return handle == nullptr ? 0 : tabulix_getconstantindex(handle, index, name, value);
}

int tabulix_sgettimescale(void)
{
    t_tabulixbin* handle = threadHandleOf("tabulix_sgettimescale");
    return handle == nullptr ? 0 : tabulix_gettimescale(handle);
}

int tabulix_sgettimespan(double* firsttime, double* lasttime, int* continuous)
{
    t_tabulixbin* handle = threadHandleOf("tabulix_sgettimespan");
    return handle == nullptr ? 0 : tabulix_gettimespan(handle, firsttime, lasttime, continuous);
}

int tabulix_sgetfileversion(char* text)
{
    t_tabulixbin* handle = threadHandleOf("tabulix_sgetfileversion");
    return handle == nullptr ? 0 : tabulix_getfileversion(handle, text);
}

} // extern "C"
