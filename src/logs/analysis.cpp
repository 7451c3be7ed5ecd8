#include "logs/analysis.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "logs/mcmanalyzer.h"
#include "logs/raanalyzer.h"
#include "uisupport/files.h"

namespace logs {

namespace {

using Batch = std::vector<std::unique_ptr<TLogEntry>>;

// How often the observer hears the offset of the log it waits for.
constexpr std::chrono::milliseconds kProgressInterval{20};

enum class JobState { queued, running, empty, done };

// One log and what its worker found. Everything but offset is written by the worker
// before it publishes the next state under the pool's lock, and read by the scheduler
// only after it saw that state under the same lock.
struct Job {
    Job(bool mcm, int node, std::string name) : mcm(mcm), node(node), name(std::move(name)) {}

    const bool mcm;
    const int node;
    const std::string name;
    int64_t size = 0;
    SortedRun run;  // the log's calls in the collection's order
    std::exception_ptr error;
    JobState state = JobState::queued;
    // Written after every line, so on a cache line of its own.
    alignas(64) std::atomic<int64_t> offset{0};
};

// Feeds the open log line by line to the machine. The lines are those FileReadLine gives,
// and each line's bytes are counted exactly as it took them in the
// file: a line longer than 255 bytes arrives in parts, and counting each part as if it
// ended with CR LF would push every later offset 2 bytes too far. So the ranges always
// begin at a line start as the viewer reads it.
template <class Machine>
void feedFile(uisupport::UntypedFile& file, Machine& machine, std::atomic<int64_t>& offset,
              const std::atomic<bool>& stop) {
    std::string_view line;
    int64_t position = file.position();
    while (uisupport::fileReadLineView(line, file)) {  // a read error ends the file
        const int64_t next = file.position();
        machine.feed(line, next - position);
        position = next;
        offset.store(position, std::memory_order_relaxed);
        if (stop.load(std::memory_order_relaxed)) return;
    }
    // The end of what was read: the file's size, unless it grew while it was read.
    machine.finish(position);
}

// The logs of nodes 1..maxNodes that have a name, McMail first: the order of a sequential
// run, of the reports and of the insertion.
std::vector<std::unique_ptr<Job>> makeJobs(const NodeLogNames& mcMail, const NodeLogNames& ra,
                                           int maxNodes) {
    std::vector<std::unique_ptr<Job>> jobs;
    const int nodes = std::clamp(maxNodes, 0, kMaxLogNodes);
    for (const bool mcm : {true, false}) {
        const NodeLogNames& names = mcm ? mcMail : ra;
        for (int n = 1; n <= nodes; ++n) {
            const auto& name = names[static_cast<size_t>(n - 1)];
            if (!name.has_value() || name->empty()) continue;  // no log for this node
            jobs.push_back(std::make_unique<Job>(mcm, n, *name));
        }
    }
    return jobs;
}

// Worker threads taking the jobs in their order. Each touches only its job's file,
// machine and entries; the destructor stops what is still running and joins. Without any
// worker the thread that waits for a job runs it.
class Pool {
  public:
    Pool(const std::vector<std::unique_ptr<Job>>& jobs, const platform::LocalDateTime& today,
         unsigned threads, const ThreadStarter& startThread)
        : jobs_(jobs), today_(today) {
        threads_.reserve(threads);  // a running thread must never be dropped unjoined
        for (unsigned i = 0; i < threads; ++i) {
            try {
                threads_.push_back(startThread([this] { work(); }));
            } catch (const std::system_error&) {
                break;  // go on with the threads there are
            }
        }
    }
    ~Pool() {
        stop_.store(true, std::memory_order_relaxed);
        for (std::thread& t : threads_)
            t.join();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Waits until the job has started (or turned out empty). Without workers the jobs
    // are asked for in their order, so the next one to take is this job: it runs here.
    JobState started(const Job& job) {
        if (threads_.empty()) takeNext();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return job.state != JobState::queued; });
        return job.state;
    }
    // Waits at most timeout for the job to end; true when it has.
    bool ended(const Job& job, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return job.state == JobState::done; });
    }

  private:
    void work() {
        while (takeNext()) {
        }
    }

    // Runs the next job that nobody took; false when there is none or the pool stops.
    bool takeNext() {
        const size_t i = next_.fetch_add(1, std::memory_order_relaxed);
        if (i >= jobs_.size() || stop_.load(std::memory_order_relaxed)) return false;
        Job& job = *jobs_[i];
        try {
            run(job);
        } catch (...) {
            job.error = std::current_exception();
            publish(job, JobState::done);
        }
        return true;
    }

    void run(Job& job) {
        uisupport::UntypedFile file;
        if (!uisupport::FileOpenRead(file, job.name) || file.size() <= 0) {
            file.close();
            publish(job, JobState::empty);
            return;
        }
        job.size = file.size();
        publish(job, JobState::running);
        Batch batch;
        EntrySink sink = [&batch](std::unique_ptr<TLogEntry> e) { batch.push_back(std::move(e)); };
        if (job.mcm) {
            McmAnalyzer machine(job.node, today_, std::move(sink));
            feedFile(file, machine, job.offset, stop_);
        } else {
            RaAnalyzer machine(job.node, today_, std::move(sink));
            feedFile(file, machine, job.offset, stop_);
        }
        file.close();
        // Sorting here leaves the calling thread only a merge of the logs' runs.
        job.run = TLogEntryCollection::SortRun(std::move(batch));
        publish(job, JobState::done);
    }

    void publish(Job& job, JobState state) {
        {
            std::lock_guard lock(mutex_);
            job.state = state;
        }
        changed_.notify_all();
    }

    const std::vector<std::unique_ptr<Job>>& jobs_;
    const platform::LocalDateTime today_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;  // last: started when everything else is ready
};

unsigned threadCount(unsigned wanted, size_t jobs) {
    if (wanted == 0) wanted = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<size_t>(wanted, std::max<size_t>(jobs, 1)));
}

}  // namespace

std::thread startWorkerThread(std::function<void()> work) {
    return std::thread(std::move(work));
}

void analyzeLogsParallel(const NodeLogNames& mcMail, const NodeLogNames& ra, int maxNodes,
                         const platform::LocalDateTime& today, TLogEntryCollection& entries,
                         AnalysisObserver* observer, unsigned threads,
                         const ThreadStarter& startThread) {
    AnalysisObserver none;
    AnalysisObserver& obs = observer != nullptr ? *observer : none;
    const std::vector<std::unique_ptr<Job>> jobs = makeJobs(mcMail, ra, maxNodes);
    if (jobs.empty()) return;

    {
        Pool pool(jobs, today, threadCount(threads, jobs.size()), startThread);
        for (const auto& job : jobs) {
            if (pool.started(*job) == JobState::empty) {
                obs.emptyLog(job->name);
                continue;
            }
            const char* kind = job->mcm ? "Analyzing MCM Logfile " : "Analyzing RA Logfile ";
            obs.beginLog(kind + std::to_string(job->node), job->size);
            while (!pool.ended(*job, kProgressInterval))
                obs.progress(job->offset.load(std::memory_order_relaxed));
            obs.progress(job->offset.load(std::memory_order_relaxed));
            obs.endLog();
            if (job->error) std::rethrow_exception(job->error);  // the pool stops the others
        }
    }
    // Merging the runs in this order gives the collection that inserting the entries one
    // by one in this order gives (see insertRuns).
    std::vector<SortedRun> runs;
    runs.reserve(jobs.size());
    for (const auto& job : jobs)
        runs.push_back(std::move(job->run));
    entries.insertRuns(std::move(runs));
}

void AnalyzeMcmLog(const NodeLogNames& names, int maxNodes, const platform::LocalDateTime& today,
                   TLogEntryCollection& entries, AnalysisObserver* observer) {
    analyzeLogsParallel(names, NodeLogNames{}, maxNodes, today, entries, observer);
}

void AnalyzeRaLog(const NodeLogNames& names, int maxNodes, const platform::LocalDateTime& today,
                  TLogEntryCollection& entries, AnalysisObserver* observer) {
    analyzeLogsParallel(NodeLogNames{}, names, maxNodes, today, entries, observer);
}

void analyzeLogs(const NodeLogNames& mcMail, const NodeLogNames& ra, int maxNodes,
                 const platform::LocalDateTime& today, TLogEntryCollection& entries,
                 AnalysisObserver* observer) {
    analyzeLogsParallel(mcMail, ra, maxNodes, today, entries, observer);
}

}  // namespace logs
