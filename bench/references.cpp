/*
 * Does the bare work of a transfer and of a digest with OpenSSL, as the yardstick for the client's
 * times. `bareTlsCopy` sends a file from a second thread, which plays the TLS server, to the
 * calling thread, which plays the client and writes the copy. Failures on either side end as
 * exceptions in the caller.
 */
#include "bench/references.h"

#include <netinet/in.h>
#include <netinet/tcp.h>

#include <future>

#include "platform/crypto/openssl.h"
#include "platform/net/dialer.h"
#include "platform/os/file.h"
#include "tests/support/expect.h"
#include "tools/qxtestserver/listener.h"

namespace tarnwick::bench {
namespace {

using test::must;
using Settings = Owned<SSL_CTX, SSL_CTX_free>;
using Stream = Owned<SSL, SSL_free>;

constexpr int bufferSize = 256 * 1024;

void require(bool done) {
    if (!done) throw std::runtime_error("reference: " + openssl::takeReason());
}

/// Puts a socket back to the blocking mode and the unlimited queue that the kernel starts it with.
Stream streamOver(const Socket& socket, const Settings& settings) {
    const int kernelDefault = 0;
    setsockopt(socket.handle(), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &kernelDefault, sizeof kernelDefault);
    fcntl(socket.handle(), F_SETFL, 0);
    Stream stream(SSL_new(settings.get()));
    // Gathers the encrypted records into large writes. What it holds leaves only when it is full
    // or flushed.
    BIO* gathered = BIO_new(BIO_f_buffer());
    BIO_set_write_buffer_size(gathered, bufferSize);
    // The stream takes over both BIOs, while `BIO_NOCLOSE` leaves the descriptor to `socket`.
    SSL_set_bio(stream.get(), BIO_new_socket(socket.handle(), BIO_NOCLOSE),
                BIO_push(gathered, BIO_new_socket(socket.handle(), BIO_NOCLOSE)));
    // Lets one system call fetch several records, as far as the buffer has room.
    SSL_set_read_ahead(stream.get(), 1);
    SSL_set_default_read_buffer_len(stream.get(), bufferSize);
    return stream;
}

void sendFile(const Socket& socket, const testserver::CertificateFiles& tls, const std::string& path) {
    const Settings settings(SSL_CTX_new(TLS_server_method()));
    require(SSL_CTX_use_certificate_chain_file(settings.get(), tls.certificate.c_str()) == 1 &&
            SSL_CTX_use_PrivateKey_file(settings.get(), tls.key.c_str(), SSL_FILETYPE_PEM) == 1);
    const auto stream = streamOver(socket, settings);
    require(SSL_accept(stream.get()) == 1);
    auto file = must(File::open(path, O_RDONLY));
    std::vector<char> buffer(bufferSize);
    while (const auto count = must(file.read(buffer))) {
        require(SSL_write(stream.get(), buffer.data(), static_cast<int>(count)) > 0);
    }
    SSL_shutdown(stream.get());
    // The last records and the closing notice may still sit in the buffer, and the receiver needs
    // both.
    require(BIO_flush(SSL_get_wbio(stream.get())) == 1);
}

void receiveFile(const Socket& socket, File& file) {
    const Settings settings(SSL_CTX_new(TLS_client_method()));
    const auto stream = streamOver(socket, settings);
    require(SSL_connect(stream.get()) == 1);
    std::vector<char> buffer(bufferSize);
    for (bool more = true; more;) {
        std::size_t filled = 0;
        // A read gives at most one record of 16 KiB, so sixteen full ones make one write of 256
        // KiB. The read that fails adds nothing to `filled`.
        while (more && filled < buffer.size()) {
            std::size_t count = 0;
            more = SSL_read_ex(stream.get(), &buffer[filled], buffer.size() - filled, &count) == 1;
            filled += count;
        }
        must(file.write({buffer.data(), filled}));
    }
    // The loop ends alike on a finished and on a broken stream; only the sender's closing notice
    // shows that the copy is complete.
    require((SSL_get_shutdown(stream.get()) & SSL_RECEIVED_SHUTDOWN) != 0);
}

} // namespace

void bareTlsCopy(const testserver::CertificateFiles& tls, const std::string& from, const std::string& to,
                 bool flush) {
    const auto listener = must(testserver::Listener::open(0));
    // Connecting before anyone accepts works because the kernel queues the connection at the
    // listener.
    const auto receiver = must(Dialer().dial({}, listener.address()));
    auto sender = std::async(std::launch::async, [&] { sendFile(must(listener.accept({})), tls, from); });
    auto file = must(File::open(to, O_WRONLY | O_CREAT | O_EXCL));
    receiveFile(receiver, file);
    if (flush) must(file.sync());
    // Waits for the sender and rethrows what went wrong there.
    sender.get();
}

void bareSha256(const std::string& path) {
    const openssl::DigestContext context(EVP_MD_CTX_new());
    require(EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1);
    auto file = must(File::open(path, O_RDONLY));
    std::vector<char> buffer(bufferSize);
    while (const auto count = must(file.read(buffer))) {
        require(EVP_DigestUpdate(context.get(), buffer.data(), count) == 1);
    }
    // The digest overwrites the start of the read buffer and is dropped, as only the time matters.
    require(EVP_DigestFinal_ex(context.get(), openssl::output(buffer), nullptr) == 1);
}

} // namespace tarnwick::bench
