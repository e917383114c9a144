// The real desktop notifier against a notification service of the test's
// own on a private message bus: a confirmation the desktop shows arrives
// there with the program's title and text and nothing is logged; once the
// desktop can show none (the service gone, or the notifier closed), the text
// becomes a status-bar line and nothing modal comes up.
#include "Notifier.h"
#include "RecordingLog.h"
#include "TestEnv.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
const char* const kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

struct ShownNotification
{
    std::string summary;
    std::string body;
};

// A message bus of the test's own (dbus-daemon) with a desktop notification
// service on it, served from a thread of its own: the notifier's calls wait
// for their answers on the GUI thread.
class NotificationService
{
public:
    ~NotificationService()
    {
        Stop();
        if (m_busPid > 0)
        {
            // The program's own connection to the bus would end the process
            // when the bus goes away.
            if (GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr))
            {
                g_dbus_connection_set_exit_on_close(shared, FALSE);
                g_object_unref(shared);
            }
            kill(m_busPid, SIGTERM);
            waitpid(m_busPid, nullptr, 0);
        }
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // Starts the bus, points the session bus address at it and takes the
    // service's name; false when that cannot be done.
    bool Start()
    {
        m_folder = testenv::MakeTempDir("bus").utf8_string();
        m_address = "unix:path=" + m_folder + "/bus";
        const std::string addressArg = "--address=" + m_address;
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", addressArg.c_str(), nullptr};
        // The bus's own complaints (it runs without a desktop) stay out of
        // the test's output.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&m_busPid, "dbus-daemon", &quiet, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0)
        {
            m_busPid = 0;
            return false;
        }
        for (int i = 0; i < 100 && !wxFileName::Exists(m_folder + "/bus", wxFILE_EXISTS_ANY); ++i)
            wxMilliSleep(50);
        setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);

        std::unique_lock<std::mutex> lock(m_mutex);
        m_thread = std::thread([this] { Serve(); });
        for (int i = 0; i < 100 && !m_ready && !m_failed; ++i)
        {
            lock.unlock();
            wxMilliSleep(50);
            lock.lock();
        }
        return m_ready;
    }

    // The service leaves the bus: its name has no owner any more.
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        g_main_context_invoke(m_context, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, m_loop);
        m_thread.join();
    }

    std::vector<ShownNotification> Shown()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_shown;
    }

private:
    void Serve()
    {
        m_context = g_main_context_new();
        g_main_context_push_thread_default(m_context);
        m_loop = g_main_loop_new(m_context, FALSE);
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            m_address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
        guint registration = 0;
        if (connection && node)
        {
            static const GDBusInterfaceVTable vtable = {&NotificationService::OnCall, nullptr, nullptr, {}};
            registration = g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                                             node->interfaces[0], &vtable, this, nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            guint32 result = 0;
            if (reply)
            {
                g_variant_get(reply, "(u)", &result);
                g_variant_unref(reply);
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            (result == 1 ? m_ready : m_failed) = true;
        }
        else
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failed = true;
        }
        if (error)
            g_error_free(error);
        if (m_ready)
            g_main_loop_run(m_loop);
        if (registration)
            g_dbus_connection_unregister_object(connection, registration);
        if (connection)
        {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (node)
            g_dbus_node_info_unref(node);
        g_main_loop_unref(m_loop);
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
    {
        NotificationService& self = *static_cast<NotificationService*>(data);
        const std::string name = method;
        if (name == "Notify")
        {
            const gchar* summary = nullptr;
            const gchar* body = nullptr;
            g_variant_get_child(parameters, 3, "&s", &summary);
            g_variant_get_child(parameters, 4, "&s", &body);
            guint32 id = 0;
            {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_shown.push_back(ShownNotification{summary, body});
                id = static_cast<guint32>(self.m_shown.size());
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        }
        else if (name == "GetCapabilities")
        {
            const gchar* capabilities[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        }
        else if (name == "GetServerInformation")
        {
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(ssss)", "test", "Zenvora tests", "1.0", "1.2"));
        }
        else
        {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    std::string m_folder;
    std::string m_address;
    pid_t m_busPid = 0;
    std::thread m_thread;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    std::mutex m_mutex;
    bool m_ready = false;
    bool m_failed = false;
    std::vector<ShownNotification> m_shown;
};

bool AnyRecordAtOrAbove(wxLogLevel level)
{
    for (const LoggedRecord& record : RecordingLog::Get().Records())
    {
        if (record.level <= level)
            return true;
    }
    return false;
}
} // namespace

TEST(DesktopNotifier, ShownOnTheDesktopOrPutOnTheStatusBar)
{
    NotificationService service;
    ASSERT_TRUE(service.Start()) << "a private message bus with a notification service";

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Zenvora");
    frame->CreateStatusBar();
    {
        DesktopNotifier notifier("Zenvora", frame);
        RecordingLog::Get().Clear();
        NotifyOrLog(&notifier, "Preferences Saved.", wxICON_INFORMATION, frame);
        // Shown by the desktop, titled with the program's name; nothing logged.
        const std::vector<ShownNotification> shown = service.Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].summary, "Zenvora");
        EXPECT_EQ(shown[0].body, "Preferences Saved.");
        EXPECT_TRUE(RecordingLog::Get().Records().empty()) << RecordingLog::Get().Dump();

        // The desktop can show nothing any more: a status-bar line, nothing
        // at message level or above (those would be boxes).
        service.Stop();
        RecordingLog::Get().Clear();
        EXPECT_FALSE(notifier.Show("Preferences Loaded.", wxICON_INFORMATION));
        EXPECT_FALSE(AnyRecordAtOrAbove(wxLOG_Message)) << RecordingLog::Get().Dump();
        NotifyOrLog(&notifier, "Preferences Loaded.", wxICON_INFORMATION, frame);
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Status, "Preferences Loaded.")) << RecordingLog::Get().Dump();
        EXPECT_FALSE(AnyRecordAtOrAbove(wxLOG_Message)) << RecordingLog::Get().Dump();

        // Closed, it shows nothing either; a warning goes the same way.
        notifier.Close();
        RecordingLog::Get().Clear();
        EXPECT_FALSE(notifier.Show("Preferences Loaded.", wxICON_INFORMATION));
        NotifyOrLog(&notifier, "Unable to save preferences. (E1)", wxICON_WARNING, frame);
        EXPECT_TRUE(RecordingLog::Get().Contains(wxLOG_Status, "Unable to save preferences. (E1)"));
        EXPECT_FALSE(AnyRecordAtOrAbove(wxLOG_Message)) << RecordingLog::Get().Dump();
        EXPECT_EQ(service.Shown().size(), 1u);
    }
    frame->Destroy();
    testenv::PumpEvents();
}
