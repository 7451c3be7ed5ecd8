#include "logs/analysis.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "fileio/untypedfile.h"
#include "logs/entryslabs.h"
#include "logs/gzlog.h"
#include "logs/keptlogs.h"
#include "logs/linestarts.h"
#include "logs/logformat.h"
#include "logs/logidentity.h"
#include "logs/piecerecords.h"
#include "platform/filematch.h"
#include "platform/system.h"

namespace logs {

namespace {

using Batch = std::vector<std::unique_ptr<TLogEntry>>;

// How often the observer hears the offset of the log it waits for.
constexpr std::chrono::milliseconds kProgressInterval{20};
constexpr int64_t kPieceBytes = 512 * 1024;
// Smaller logs are read whole: cutting them saves less than it costs.
constexpr int64_t kWholeBelow = 4 * kPieceBytes;
constexpr int64_t kToTheEnd = std::numeric_limits<int64_t>::max();

struct Piece {
    Piece(int64_t from, int64_t to) : from(from), to(to) {}

    const int64_t from;
    const int64_t to;                       // the next piece's start; kToTheEnd for the last
    std::unique_ptr<PieceRecords> records;  // while it is read and fed
    int64_t end = 0;      // behind the last line read: to, unless the file ended before
    int64_t settled = 0;  // behind its last line ended by CR LF (from when none did)
    std::exception_ptr error;
    bool read = false;  // under the pool's lock
};

// One log. Its machine is fed by one thread at a time: the one that read the whole log,
// or the one that is draining its pieces (draining, under the pool's lock).
struct Job {
    Job(const LogFormat& format, uint8_t fileIndex, int node, std::string name)
        : format(format), fileIndex(fileIndex), node(node), name(std::move(name)) {}

    const LogFormat& format;
    const uint8_t fileIndex;  // names the log: its format and its place among the format's
    LogOrigin origin;         // as the log is now
    const int node;
    const std::string name;
    bool empty = false;  // could not be opened or holds 0 bytes
    // Compressed: read whole through zlib, never in pieces; with a memory read again only
    // once it changed.
    bool gzip = false;
    int openError = 0;  // why it could not be opened; 0 when it holds 0 bytes
    int64_t size = 0;
    int64_t from = 0;           // where reading begins: 0, or where the kept analysis stopped
    std::vector<Piece> pieces;  // none: read whole
    platform::FileStat stat;
    std::unique_ptr<KeptLog> kept;  // the analysis this one goes on from (its calls)

    entryslabs::Slabs slabs;  // where its calls are made, whichever thread reads on
    Batch batch;
    std::unique_ptr<LogMachine> machine;
    bool finished = false;  // the machine has seen the end of the log
    SortedRun run;          // the log's calls in the collection's order
    std::exception_ptr error;

    // With a memory: the machine behind the last line ended by CR LF, before it saw the
    // end, the calls it had made by then, and copies of them in order.
    bool remember = false;
    std::unique_ptr<LogMachine> machineAt;
    size_t callsAt = 0;
    SortedRun settledRun;
    SortedRun tailRun;  // copies of the calls made behind it
    // The collection is rebuilt from the logs' runs: the kept calls join this one's.
    bool joinKept = true;

    // Under the pool's lock.
    size_t drained = 0;
    bool draining = false;
    bool done = false;

    // Written after every line (or piece), so on a cache line of its own.
    alignas(64) std::atomic<int64_t> offset{0};

    void keepState() {
        machineAt = machine->clone();
        callsAt = batch.size();
    }
};

// Puts the log's calls in order, behind copies of the kept ones (equal ones of those
// stay, as they came first); with a memory, copies of those made before the state kept
// too. On the worker, so that the calling thread only merges the logs' runs.
void settle(Job& job) {
    job.machine->completeCalls(job.batch, job.origin);
    if (job.remember) {
        // Each part sorted once; merged, they are the whole batch sorted, as the merge
        // keeps the first of equal calls just as the sort does.
        const auto split = job.batch.begin() + static_cast<std::ptrdiff_t>(job.callsAt);
        Batch tail(std::make_move_iterator(split), std::make_move_iterator(job.batch.end()));
        job.batch.erase(split, job.batch.end());
        SortedRun before = TLogEntryCollection::sortRun(std::move(job.batch));
        SortedRun after = TLogEntryCollection::sortRun(std::move(tail));
        job.settledRun = TLogEntryCollection::copyRun(before);
        job.tailRun = TLogEntryCollection::copyRun(after);
        job.run = TLogEntryCollection::mergeRuns(std::move(before), std::move(after));
    } else {
        job.run = TLogEntryCollection::sortRun(std::move(job.batch));
    }
    if (job.kept != nullptr && job.joinKept)
        job.run = TLogEntryCollection::mergeRuns(TLogEntryCollection::copyRun(job.kept->run),
                                                 std::move(job.run));
}

// Feeds the open log line by line to the job's machine. The lines are those FileReadLine
// gives, and each line's bytes are counted exactly as it took them in the
// file: a line longer than 255 bytes arrives in parts, and counting each part as if it
// ended with CR LF would push every later offset 2 bytes too far. So the ranges always
// begin at a line start as the viewer reads it. With a memory the machine is kept before
// each line that does not end with CR LF follows one that does: the last lines may be
// incomplete, and appended bytes may change them.
void feedFile(uisupport::UntypedFile& file, Job& job, const std::atomic<bool>& stop) {
    LogMachine& machine = *job.machine;
    const auto read = job.format.lines->read;
    std::string_view line;
    int64_t position = file.position();
    bool settled = true;        // it stands at the start, or behind a line ended by its end
    while (read(line, file)) {  // a read error ends the file
        const int64_t next = file.position();
        const bool ended = endedLine(line, next - position);
        if (job.remember && settled && !ended) job.keepState();
        machine.feed(line, next - position);
        settled = ended;
        position = next;
        job.offset.store(position, std::memory_order_relaxed);
        if (stop.load(std::memory_order_relaxed)) return;
    }
    if (job.remember && settled) job.keepState();
    // The end of what was read: the file's size, unless it grew while it was read.
    machine.finish(position);
}

// Feeds a compressed log whole; the progress counts its compressed bytes. A kept analysis
// of it unchanged has read it all.
void feedGzip(Job& job, const std::atomic<bool>& stop) {
    LogMachine& machine = *job.machine;
    GzLog gz;
    std::string_view line;
    int64_t position = job.from;
    if (job.kept == nullptr && gz.open(job.name)) {
        while (gz.readLine(line)) {
            machine.feed(line, gz.position() - position);
            position = gz.position();
            job.offset.store(gz.compressedPosition(), std::memory_order_relaxed);
            if (stop.load(std::memory_order_relaxed)) return;
        }
    }
    if (job.remember) job.keepState();
    machine.finish(position);
}

// Cuts the job's log into pieces where cutPieces says, at line starts every sequential
// read reaches.
// cuts: offsets from where the reading begins.
void cutIntoPieces(Job& job, std::vector<int64_t> cuts) {
    if (cuts.empty()) return;
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenRead(file, job.name)) return;
    for (int64_t& cut : cuts)
        cut += job.from;
    const std::vector<int64_t> starts =
        pieceStarts(file, job.from, job.size, cuts, *job.format.lines);
    if (starts.size() < 2) return;
    job.pieces.reserve(starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
        job.pieces.emplace_back(starts[i], i + 1 < starts.size() ? starts[i + 1] : kToTheEnd);
}

// Makes the job's machine: the kept one when the memory holds the log as it is now
// (then reading begins where it stopped), else a new one.
void setUpMachine(Job& job, const platform::LocalDateTime& today, AnalysisMemory* memory) {
    EntrySink sink = [batch = &job.batch](std::unique_ptr<TLogEntry> e) {
        batch->push_back(std::move(e));
    };
    // No modification time known: the machine takes today's year.
    const int modifiedYear =
        job.stat.dosTime != 0 ? platform::unpackDosTime(job.stat.dosTime).year : 0;
    job.origin = {job.fileIndex, job.node, modifiedYear};
    if (memory != nullptr && job.remember)
        job.kept = memory->take(job.format, job.fileIndex, job.name, job.stat, today, job.gzip);
    if (job.kept != nullptr && job.kept->machine != nullptr) {
        job.machine = std::move(job.kept->machine);
        job.machine->setSink(std::move(sink));
        job.from = job.kept->resumeAt;
    } else {
        job.kept.reset();
        job.machine = job.format.makeMachine(job.origin, today, std::move(sink));
    }
    job.offset.store(job.from, std::memory_order_relaxed);
}

// The logs that have a name and a line up to maxNodes, format by format: the order of a
// sequential run, of the reports and of the insertion. Each is opened here once to learn its
// size; with cutPieces, the logs it cuts a second time to find where.
std::vector<std::unique_ptr<Job>> makeJobs(const FormatLogNames& logNames, int maxNodes,
                                           const platform::LocalDateTime& today,
                                           const PieceCutter* cutPieces, unsigned threads,
                                           AnalysisMemory* memory) {
    std::vector<std::unique_ptr<Job>> jobs;
    const int nodes = std::clamp(maxNodes, 0, kMaxLogNodes);
    int64_t total = 0;
    for (size_t f = 0; f < logFormats().size() && f < logNames.size(); ++f) {
        const LogFormat& format = *logFormats()[f];
        const LogSources& logs = logNames[f];
        for (size_t place = 0; place < logs.size() && place < kMaxPatternLogs; ++place) {
            const LogSource& log = logs[place];
            if (log.name.empty() || log.node > nodes) continue;  // no log, or a line not read
            auto job = std::make_unique<Job>(format, fileIndexOf({f, place}), log.node, log.name);
            const std::optional<platform::FileStat> stat = platform::statFile(job->name);
            uisupport::UntypedFile file;
            const bool opened = uisupport::FileOpenRead(file, job->name);
            const int64_t size = opened ? file.size() : 0;
            if (stat.has_value()) job->stat = *stat;
            // Rotated logs of a format of patterns may be compressed.
            job->gzip = format.patterns && size > 0 && isGzipFile(job->name);
            if (size <= 0) {
                job->empty = true;
                if (!opened) job->openError = file.ioResult();
                if (memory != nullptr) memory->forget(format, job->fileIndex);
            } else {
                job->size = size;
                if (memory != nullptr && stat.has_value()) {
                    job->remember = true;
                    job->stat.size = job->size;
                }
            }
            setUpMachine(*job, today, memory);
            total += std::max<int64_t>(0, job->size - job->from);  // a kept compressed log: 0
            jobs.push_back(std::move(job));
        }
    }
    if (cutPieces != nullptr)
        for (const auto& job : jobs)
            if (!job->empty && !job->gzip)
                cutIntoPieces(*job, (*cutPieces)(job->size - job->from, total, threads));
    return jobs;
}

// One thing to do: a whole log, or a piece of one.
struct Item {
    Job* job;
    Piece* piece;  // none: the whole log
};

// Worker threads taking the items in their order. Each reads its log or piece with a
// file of its own; the thread that finishes a piece feeds whatever pieces of that log
// are ready in file order to its machine, unless another does so already. At most
// window items are read ahead of that feeding, which bounds the memory of the pieces.
// The destructor stops what is still running and joins. Without any worker the thread
// that waits for a log does the work.
class Pool {
  public:
    Pool(const std::vector<std::unique_ptr<Job>>& jobs, unsigned threads,
         const ThreadStarter& startThread) {
        // The whole logs first, as they take longest; then the pieces of the cut logs in
        // turn, so that their machines are fed side by side.
        for (const auto& job : jobs)
            if (!job->empty && job->pieces.empty()) items_.push_back({job.get(), nullptr});
        for (size_t k = 0, left = 1; left != 0; ++k) {
            left = 0;
            for (const auto& job : jobs) {
                if (k >= job->pieces.size()) continue;
                items_.push_back({job.get(), &job->pieces[k]});
                ++left;
            }
        }
        threads =
            static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(items_.size(), 1)));
        window_ = static_cast<size_t>(threads) + 2;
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
        {
            std::lock_guard lock(mutex_);
            stop_.store(true, std::memory_order_relaxed);
        }
        changed_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Waits at most timeout for the job to end; true when it has. Without workers the
    // next item runs here: the items of this job are among those up to its last.
    bool ended(const Job& job, std::chrono::milliseconds timeout) {
        if (threads_.empty()) {
            const bool ran = takeNext();
            std::lock_guard lock(mutex_);
            return job.done || !ran;
        }
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return job.done; });
    }

  private:
    void work() {
        while (takeNext()) {
        }
    }

    // Runs the next item that nobody took; false when there is none or the pool stops.
    bool takeNext() {
        Item item{};
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                return stop_.load(std::memory_order_relaxed) || next_ >= items_.size() ||
                       inFlight_ < window_;
            });
            if (stop_.load(std::memory_order_relaxed) || next_ >= items_.size()) return false;
            item = items_[next_++];
            ++inFlight_;
            if (item.piece != nullptr) {
                // The buffers of pieces fed before keep their capacity: reusing them
                // keeps the heap from growing with every thread's pieces.
                if (spare_.empty()) {
                    item.piece->records = std::make_unique<PieceRecords>();
                } else {
                    item.piece->records = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
        }
        if (item.piece == nullptr) {
            readWhole(*item.job);
        } else {
            readPieceOf(*item.job, *item.piece);
        }
        return true;
    }

    void readWhole(Job& job) {
        try {
            const entryslabs::UseSlabs use(job.slabs);
            uisupport::UntypedFile file;
            if (job.gzip) {
                feedGzip(job, stop_);
            } else if (uisupport::FileOpenRead(file, job.name) && file.seek(job.from)) {
                feedFile(file, job, stop_);
            } else {
                job.machine->finish(job.from);  // gone since it was sized: no lines
            }
            file.close();
            settle(job);
        } catch (...) {
            job.error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            job.done = true;
            --inFlight_;
        }
        changed_.notify_all();
    }

    void readPieceOf(Job& job, Piece& piece) {
        try {
            uisupport::UntypedFile file;
            piece.end = piece.from;  // gone since: the log ends here
            if (uisupport::FileOpenRead(file, job.name)) {
                piece.end = readPiece(file, piece.from, piece.to, *job.format.makeSieve(),
                                      *piece.records, stop_, piece.settled, job.format.lines->read);
            }
        } catch (...) {
            piece.error = std::current_exception();
        }
        std::unique_lock lock(mutex_);
        piece.read = true;
        if (job.draining) return;  // its drainer will find it
        job.draining = true;
        while (job.drained < job.pieces.size() && job.pieces[job.drained].read) {
            Piece& next = job.pieces[job.drained];
            lock.unlock();
            drain(job, next);
            lock.lock();
            spare_.push_back(std::move(next.records));
            ++job.drained;
            --inFlight_;
        }
        job.draining = false;
        if (job.drained == job.pieces.size()) job.done = true;
        lock.unlock();
        changed_.notify_all();
    }

    // Feeds a piece to the job's machine, behind the pieces before it. A piece that
    // ended before its end (the file shrank, or could not be read) ends the log; with a
    // memory, the machine is kept behind its last line ended by CR LF.
    static void drain(Job& job, Piece& piece) {
        if (!job.error && piece.error) job.error = piece.error;
        if (!job.finished && !job.error) {
            try {
                const entryslabs::UseSlabs use(job.slabs);
                LogMachine& machine = *job.machine;
                const bool last = piece.end < piece.to;
                if (last && job.remember) {
                    piece.records->replay(machine, machine.offset(), piece.settled);
                    job.keepState();
                    piece.records->replay(machine, piece.settled, piece.end);
                } else {
                    piece.records->replay(machine, machine.offset(), piece.end);
                }
                if (last) {
                    machine.finish(piece.end);
                    job.finished = true;
                    settle(job);
                }
                job.offset.store(piece.end, std::memory_order_relaxed);
            } catch (...) {
                job.error = std::current_exception();
            }
        }
        piece.records->clear();
    }

    std::vector<Item> items_;
    size_t window_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;                                   // under mutex_
    size_t inFlight_ = 0;                               // items taken and not yet fed, under mutex_
    std::vector<std::unique_ptr<PieceRecords>> spare_;  // under mutex_
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;  // last: started when everything else is ready
};

// What the memory keeps of the job's analysis: its machine behind the last line ended by
// CR LF and the calls before it (the kept ones and the new); none when nothing was kept.
std::unique_ptr<KeptLog> keptOf(Job& job, const platform::LocalDateTime& today) {
    if (job.machineAt == nullptr) return nullptr;
    const int64_t resumeAt = job.machineAt->offset();
    // A compressed log is known again by its size and time alone.
    std::optional<std::string> block =
        job.gzip ? std::string() : AnalysisMemory::blockBefore(job.name, resumeAt);
    if (!block.has_value()) return nullptr;
    std::unique_ptr<KeptLog> kept =
        job.kept != nullptr ? std::move(job.kept) : std::make_unique<KeptLog>();
    kept->format = &job.format;
    kept->fileIndex = job.fileIndex;
    kept->name = job.name;
    kept->today = today;
    kept->device = job.stat.device;
    kept->inode = job.stat.inode;
    kept->size = job.size;
    kept->mtimeNs = job.stat.mtimeNs;
    kept->whole = job.gzip;
    kept->resumeAt = resumeAt;
    kept->block = std::move(*block);
    kept->machine = std::move(job.machineAt);
    // Its sink was this job's, which is gone when the next analysis takes it up.
    kept->machine->setSink(nullptr);
    kept->run = TLogEntryCollection::mergeRuns(std::move(kept->run), std::move(job.settledRun));
    kept->tail = std::move(job.tailRun);
    return kept;
}

// The first call with the key in the order of a whole analysis (the logs in their order,
// each log's kept calls before its new ones); only the logs of its node can hold one.
const TLogEntry* firstCallOf(const std::vector<std::unique_ptr<Job>>& jobs, const LogSortKey& key,
                             uint8_t node) {
    for (const auto& job : jobs) {
        if (job->empty || job->node != node || job->kept == nullptr) continue;
        for (const SortedRun* run : {&job->kept->run, &job->run}) {
            const auto it = std::lower_bound(run->begin(), run->end(), key,
                                             [](const KeyedEntry& e, const LogSortKey& k) {
                                                 return compareSortKeys(e.key, k) < 0;
                                             });
            if (it != run->end() && compareSortKeys(it->key, key) == 0) return it->entry.get();
        }
    }
    return nullptr;
}

// Brings the collection the kept analyses filled up to date, every log having been read
// on from its kept state. Only the keys of the calls at the old ends of the logs and of the
// new calls can change; of each, the first call in the order of a whole analysis stays.
void updateInPlace(const std::vector<std::unique_ptr<Job>>& jobs, TLogEntryCollection& entries) {
    std::vector<const KeyedEntry*> touched;
    for (const auto& job : jobs) {
        if (job->empty) continue;
        for (const KeyedEntry& e : job->kept->tail)
            touched.push_back(&e);
        for (const KeyedEntry& e : job->run)
            touched.push_back(&e);
    }
    size_t index = 0;
    for (const KeyedEntry* t : touched)
        if (entries.Search(t->entry.get(), index)) entries.atFree(index);
    for (const KeyedEntry* t : touched) {
        if (entries.Search(t->entry.get(), index)) continue;  // put back already
        const TLogEntry* first = firstCallOf(jobs, t->key, t->entry->Node);
        if (first != nullptr) entries.insert(std::make_unique<TLogEntry>(*first));
    }
}

}  // namespace

std::thread startWorkerThread(std::function<void()> work) {
    return std::thread(std::move(work));
}

void runSideBySide(size_t count, const std::function<void(size_t)>& part, unsigned threads,
                   const ThreadStarter& startThread) {
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::exception_ptr error;
    const auto work = [&] {
        try {
            for (size_t i = next++; i < count; i = next++)
                part(i);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!error) error = std::current_exception();
            next = count;  // the others stop at their next part
        }
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min<size_t>(threads, count);
    helpers.reserve(wanted);
    for (size_t i = 1; i < wanted; ++i) {
        try {
            helpers.push_back(startThread(work));
        } catch (const std::system_error&) {
            break;  // go on with the threads there are
        }
    }
    work();
    for (std::thread& t : helpers)
        t.join();
    if (error) std::rethrow_exception(error);
}

std::vector<int64_t> standardPieces(int64_t size, int64_t total, unsigned threads) {
    std::vector<int64_t> cuts;
    if (size < kWholeBelow || threads < 2 || size * threads <= total) return cuts;
    const int64_t pieces = size / kPieceBytes;
    for (int64_t k = 1; k < pieces; ++k)
        cuts.push_back(size / pieces * k);
    return cuts;
}

void analyzeLogsParallel(const FormatLogNames& logNames, int maxNodes,
                         const platform::LocalDateTime& today, TLogEntryCollection& entries,
                         AnalysisObserver* observer, unsigned threads,
                         const ThreadStarter& startThread, const PieceCutter& cutPieces,
                         AnalysisMemory* memory) {
    AnalysisObserver none;
    AnalysisObserver& obs = observer != nullptr ? *observer : none;
    if (threads == 0) threads = platform::usableProcessors();
    const size_t keptLogs = memory != nullptr ? memory->size() : 0;
    // One thread reads a log fastest line by line.
    const std::vector<std::unique_ptr<Job>> jobs =
        makeJobs(logNames, maxNodes, today, threads > 1 ? &cutPieces : nullptr, threads, memory);
    // The collection this memory filled is updated in place when every log it held goes
    // on from its kept state; else it is filled again from the start.
    const bool filled = memory != nullptr && memory->filled(entries);
    size_t resumed = 0;
    bool allResumed = true;
    for (const auto& job : jobs) {
        if (job->kept != nullptr) ++resumed;
        if (!job->empty && job->kept == nullptr) allResumed = false;
    }
    const bool inPlace = filled && allResumed && resumed == keptLogs;
    if (filled && !inPlace) entries.freeAll();
    for (const auto& job : jobs)
        job->joinKept = !inPlace;
    if (jobs.empty()) return;

    {
        Pool pool(jobs, threads, startThread);
        for (const auto& job : jobs) {
            if (job->empty) {
                if (job->openError != 0) {
                    obs.unreadableLog(job->name, job->openError);
                } else {
                    obs.emptyLog(job->name);
                }
                continue;
            }
            // Only the bytes read now: those behind the kept analysis.
            const int64_t bytes = job->size - job->from;
            const auto read = [&] {
                return job->offset.load(std::memory_order_relaxed) - job->from;
            };
            if (bytes > 0) {
                obs.beginLog(std::string(job->format.analysisTitle) +
                                 (job->format.patterns ? platform::fileNameOf(job->name)
                                                       : std::to_string(job->node)),
                             bytes);
            }
            while (!pool.ended(*job, kProgressInterval))
                if (bytes > 0) obs.progress(read());
            if (bytes > 0) {
                obs.progress(read());
                obs.endLog();
            }
            if (job->error) std::rethrow_exception(job->error);  // the pool stops the others
        }
    }
    // Merging the runs in this order gives the collection that inserting the entries one
    // by one in this order gives (see insertRuns).
    if (inPlace) {
        updateInPlace(jobs, entries);
    } else {
        std::vector<SortedRun> runs;
        runs.reserve(jobs.size());
        for (const auto& job : jobs)
            runs.push_back(std::move(job->run));
        entries.insertRuns(std::move(runs),
                           [&](size_t count, const std::function<void(size_t)>& part) {
                               runSideBySide(count, part, threads, startThread);
                           });
    }
    if (memory == nullptr) return;
    for (const auto& job : jobs) {
        std::unique_ptr<KeptLog> kept = keptOf(*job, today);
        if (kept != nullptr) {
            memory->keep(std::move(kept));
        } else {
            memory->forget(job->format, job->fileIndex);
        }
    }
    memory->setFilled(entries);
}

FormatLogNames onlyFormat(const LogFormat& format, const NodeLogNames& names) {
    return onlyFormat(format, nodeSources(names));
}

FormatLogNames onlyFormat(const LogFormat& format, LogSources logs) {
    FormatLogNames logNames(logFormats().size());
    logNames[formatIndexOf(format)] = std::move(logs);
    return logNames;
}

FormatLogNames perNodeLogs(const NodeLogNames& mcm, const NodeLogNames& ra) {
    return {nodeSources(mcm), nodeSources(ra)};
}

LogSources nodeSources(const config::NodeNames& names) {
    LogSources logs(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        logs[i] = {names[i].value_or(std::string()), static_cast<int>(i) + 1};
    return logs;
}

FormatLogNames siteLogNames(const config::LogNames& site) {
    FormatLogNames logNames;
    for (const LogFormat* format : logFormats())
        logNames.push_back(format->siteLogs(site));
    return logNames;
}

FormatLogNames logFilesNow(const FormatLogNames& configured) {
    FormatLogNames files = configured;
    for (size_t f = 0; f < files.size() && f < logFormats().size(); ++f) {
        if (!logFormats()[f]->patterns) continue;
        LogSources matched;
        for (const LogSource& pattern : configured[f])
            for (std::string& name : platform::filesMatching(pattern.name))
                matched.push_back({std::move(name), pattern.node});
        // The newest, when there are more than the entries can name.
        if (matched.size() > kMaxPatternLogs)
            matched.erase(matched.begin(),
                          matched.end() - static_cast<std::ptrdiff_t>(kMaxPatternLogs));
        files[f] = std::move(matched);
    }
    return files;
}

void analyzeLogs(const FormatLogNames& logNames, int maxNodes, const platform::LocalDateTime& today,
                 TLogEntryCollection& entries, AnalysisObserver* observer, AnalysisMemory* memory) {
    analyzeLogsParallel(logNames, maxNodes, today, entries, observer, 0, startWorkerThread,
                        standardPieces, memory);
    // The monitor runs for days and reads the logs again and again.
    platform::releaseFreedMemory();
}

}  // namespace logs
