/*
 * Writes a complete CUPS configuration into a scratch folder, runs the installed cupsd on it as a
 * child process and stops it again. Start builds the object step by step and returns it once the
 * socket accepts a connection; on a failure it returns the reason as text, and the half-built
 * object cleans up after itself. The process id ties the two ends together: it is above zero
 * exactly while there is a child to stop and reap. The log files must be read while the object
 * lives, because the folder goes with it.
 */
#include "private_cupsd.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace print_test {
namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";

// A socket file alone proves nothing, so this makes a real connection and closes it at once. The
// address is zeroed and at most its size less one is copied, which keeps the path terminated.
bool Accepts(const std::string& socketPath) {
    int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    bool connected = connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(descriptor);
    return connected;
}

} // namespace

std::variant<std::unique_ptr<PrivateCupsd>, std::string>
PrivateCupsd::Start(const std::vector<Queue>& queues) {
    if (access(kCupsd, X_OK) != 0)
        return std::string("cupsd is not installed (package cups-daemon)");
    // The constructor is private, so std::make_unique cannot call it. From here on, any early
    // return destroys the object and with it the folder.
    std::unique_ptr<PrivateCupsd> cupsd(new PrivateCupsd());
    const ScratchFolder& folder = cupsd->m_folder;
    if (folder.Path().empty())
        return std::string("no scratch folder");
    cupsd->m_socket = folder / "cups.sock";
    for (const char* name : {"conf", "spool", "cache", "state", "tmp", "log", "out"})
        mkdir((folder / name).c_str(), 0755);
    // A scheduler started as root runs its filters as another user, which must reach them.
    chmod(folder.Path().c_str(), 0755);
    // The division binds tighter than the plus signs, so each folder / "name" is a finished path
    // before it is joined on. What the scheduler writes goes into the scratch folder; its programs
    // and data come from the installed package. FileDevice lets queues have file: addresses.
    std::string files = "ServerRoot " + folder / "conf" + "\nRequestRoot " + folder / "spool" +
                        "\nCacheDir " + folder / "cache" + "\nStateDir " + folder / "state" + "\nTempDir " +
                        folder / "tmp" + "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nAccessLog " +
                        folder / "log/access_log" + "\nErrorLog " + folder / "log/error_log" + "\nPageLog " +
                        folder / "log/page_log" + "\nPrintcap " + folder / "state/printcap" +
                        "\nFileDevice Yes\n";
    std::string daemon = "Listen " + cupsd->m_socket +
                         "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                         "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
    // Each queue has a description of its own: A4 with quarter-inch margins, and a filter that
    // copies the PDF as it came into the queue's file (a scheduler opens the file of a file device
    // only for a job that passes through a filter).
    std::string copy = folder / "bin/copy";
    // The margins are 18 points, a quarter of an inch: the imageable area runs from 18 to 595.28 -
    // 18 = 577.28 across and to 841.89 - 18 = 823.89 up.
    std::string ppd =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
        "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"FILEQ.PPD\"\n"
        "*Manufacturer: \"Test\"\n*Product: \"(File queue)\"\n*ModelName: \"File queue\"\n"
        "*ShortNickName: \"File queue\"\n*NickName: \"File queue\"\n*PSVersion: \"(3010.000) 0\"\n"
        "*cupsFilter: \"application/pdf 0 " +
        copy +
        "\"\n*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n"
        "*PageSize A4/A4: \"<</PageSize[595.28 841.89]>>setpagedevice\"\n*CloseUI: *PageSize\n"
        "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577.28 823.89\"\n"
        "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595.28 841.89\"\n";
    mkdir((folder / "bin").c_str(), 0755);
    mkdir((folder / "conf/ppd").c_str(), 0755);
    // CUPS hands a filter the job's number, user, title, copies, options and then the file, hence
    // the sixth argument. The script must be executable for the scheduler to run it.
    if (!WriteWholeFile(copy, "#!/bin/sh\nexec cat \"$6\"\n") || chmod(copy.c_str(), 0755) != 0)
        return std::string("could not write the copying filter");
    std::string printers;
    for (const Queue& queue : queues) {
        printers += std::string(queue.isDefault ? "<DefaultPrinter " : "<Printer ") + queue.name +
                    ">\nDeviceURI file://" + cupsd->OutputOf(queue.name) +
                    "\nState Idle\nAccepting Yes\nShared No\n</" +
                    (queue.isDefault ? "DefaultPrinter" : "Printer") + ">\n";
        // The scheduler finds a queue's description by name, so the file must be called after the
        // queue.
        if (!WriteWholeFile(folder / ("conf/ppd/" + queue.name + ".ppd"), ppd))
            return std::string("could not write a queue's description");
    }
    if (!WriteWholeFile(folder / "conf/cups-files.conf", files) ||
        !WriteWholeFile(folder / "conf/cupsd.conf", daemon) ||
        !WriteWholeFile(folder / "conf/printers.conf", printers))
        return std::string("could not write cupsd's configuration");

    std::string configuration = folder / "conf/cupsd.conf";
    std::string filesConfiguration = folder / "conf/cups-files.conf";
    // With -f the scheduler stays in the foreground. Otherwise it would detach, and the process
    // waited for below would end at once while another one served the socket.
    std::vector<std::string> arguments = {kCupsd, "-f", "-c", configuration, "-s", filesConfiguration};
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, which must stay unchanged until the process
    // has been spawned.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // What the scheduler says before its log is open goes to a file beside the log.
    std::string output = folder / "log/output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // This follows the opening of standard output, so both streams share one file and one
    // position.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    int spawned = posix_spawn(&cupsd->m_pid, kCupsd, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // After a failed spawn the value of the process id is not defined; zero keeps the
        // destructor from signalling some other process.
        cupsd->m_pid = 0;
        return std::string("cupsd could not be started");
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Accepts(cupsd->m_socket)) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs and its id once it has ended. The
        // child is then reaped and its id may be used anew, so it is cleared here.
        if (waitpid(cupsd->m_pid, &status, WNOHANG) == cupsd->m_pid) {
            cupsd->m_pid = 0;
            return "cupsd cannot run as this user: " + cupsd->ErrorLog();
        }
        // On a timeout the id stays set, and the destructor stops the child on the way out.
        if (std::chrono::steady_clock::now() > deadline)
            return "cupsd did not open its socket within 30 s: " + cupsd->ErrorLog();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cupsd;
}

// The members go after this body, so the process has ended before its folder is removed. It gets
// 30 seconds to stop on SIGTERM; after SIGKILL the wait blocks, which leaves no zombie behind.
PrivateCupsd::~PrivateCupsd() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The early output comes first, as it was written first. A missing output file adds nothing, while
// a missing error log is named as such.
std::string PrivateCupsd::ErrorLog() const {
    return ReadWholeFile(m_folder / "log/output").value_or("") +
           ReadWholeFile(m_folder / "log/error_log").value_or("(no error log)");
}

} // namespace print_test
