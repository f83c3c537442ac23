// Reading a target text as libpq would, and also as its writer may have meant it: a password with an unencoded
// "/" or "@" in a URI, or with a blank in a key/value text, is taken whole, so that no piece of it is shown.
#include "host/data/ConnectionTarget.h"

#include <libpq-fe.h>

#include <set>
#include <vector>

#include "host/data/Postgres.h"

namespace {

struct Span {
  size_t Begin, End;  // bytes of the target text
};

struct TargetParts {
  String Host, Port, Database, User;
  std::vector<Span> Secret;
  std::vector<String> SecretTexts;  // the text of each secret span, as written and decoded
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The client library's own keywords; a key outside them is a misspelling, perhaps of "password".
const std::set<String>& KnownKeywords() {
  static const std::set<String> known = [] {
    std::set<String> k = {"host", "hostaddr", "port", "dbname", "user", "password", "connect_timeout", "sslmode"};
    if (PQconninfoOption* options = PQconndefaults()) {
      for (PQconninfoOption* o = options; o->keyword; ++o) k.insert(o->keyword);
      PQconninfoFree(options);
    }
    return k;
  }();
  return known;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX decoded; a malformed escape stays as written.
String PercentDecoded(const String& s) {
  String out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

class Reader {
 public:
  explicit Reader(const String& text) : FText(text) {}

  TargetParts Read() {
    const String lower = LowerCase(FText);
    for (const char* scheme : {"postgresql://", "postgres://"}) {
      const size_t start = lower.find_first_not_of(" \t\r\n");
      if (start != String::npos && lower.compare(start, std::char_traits<char>::length(scheme), scheme) == 0) {
        ReadUri(start + std::char_traits<char>::length(scheme));
        return std::move(FParts);
      }
    }
    ReadKeywords();
    return std::move(FParts);
  }

 private:
  void AddSecret(size_t begin, size_t end, bool decode) {
    if (end <= begin) return;
    FParts.Secret.push_back({begin, end});
    const String raw = FText.substr(begin, end - begin);
    FParts.SecretTexts.push_back(raw);
    if (decode) FParts.SecretTexts.push_back(PercentDecoded(raw));
  }

  // One option of either form. Until a known key other than the password comes, an unquoted password runs on
  // over the options libpq would read after it: they are pieces of it.
  void Option(const String& key, const String& value, size_t keyBegin, size_t valueBegin, size_t end, bool canRunOn,
              bool decode) {
    const bool password = SameText(key, "password");
    const bool known = KnownKeywords().count(key) > 0;
    if (known && !password) FInPassword = false;
    if (FInPassword) {
      AddSecret(keyBegin, end, decode);
      return;
    }
    if (password || !known) AddSecret(valueBegin, end, decode);
    if (password) FInPassword = canRunOn;
    if (key == "host" || key == "hostaddr") FParts.Host = value;
    if (key == "port") FParts.Port = value;
    if (key == "dbname") FParts.Database = value;
    if (key == "user") FParts.User = value;
  }

  // key = value ..., values quoted with '...' (a backslash escapes), as libpq reads them.
  void ReadKeywords() {
    const String& s = FText;
    size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && IsBlank(s[i])) ++i;
      if (i >= s.size()) break;
      const size_t keyBegin = i;
      while (i < s.size() && !IsBlank(s[i]) && s[i] != '=') ++i;
      const String key = s.substr(keyBegin, i - keyBegin);
      size_t eq = i;
      while (eq < s.size() && IsBlank(s[eq])) ++eq;
      if (eq >= s.size() || s[eq] != '=') {
        AddSecret(keyBegin, i, false);  // a word without "=": perhaps a piece of a password
        continue;
      }
      i = eq + 1;
      while (i < s.size() && IsBlank(s[i])) ++i;
      const size_t valueBegin = i;
      const bool quoted = i < s.size() && s[i] == '\'';
      String value;
      if (quoted) ++i;
      while (i < s.size() && (quoted ? s[i] != '\'' : !IsBlank(s[i]))) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        value += s[i++];
      }
      if (quoted && i < s.size()) ++i;
      Option(key, value, keyBegin, valueBegin, i, !quoted, false);
    }
  }

  // scheme://[user[:password]@]host[:port][,host[:port]...][/dbname][?key=value&...]
  void ReadUri(size_t start) {
    const String& s = FText;
    const size_t query = s.find('?', start);
    // The user information ends at the last "@" before the query: a password may hold an unencoded "/" or
    // "@", which libpq reads otherwise. With a password but no "@" before the first "?", that "?" is in the
    // password and the last "@" of all ends it.
    size_t at = s.rfind('@', query == String::npos ? String::npos : query);
    if (at != String::npos && at < start) at = String::npos;
    if (at == String::npos && query != String::npos && s.find(':', start) < query) at = s.rfind('@');
    size_t hostBegin = start;
    if (at != String::npos) {
      const size_t colon = s.find(':', start);
      const size_t userEnd = colon < at ? colon : at;
      FParts.User = PercentDecoded(s.substr(start, userEnd - start));
      if (colon < at) AddSecret(colon + 1, at, true);
      hostBegin = at + 1;
    }
    size_t hostEnd = s.find_first_of("/?", hostBegin);
    if (hostEnd == String::npos) hostEnd = s.size();
    ReadHosts(s.substr(hostBegin, hostEnd - hostBegin));
    size_t paramsBegin = String::npos;
    if (hostEnd < s.size() && s[hostEnd] == '/') {
      size_t dbEnd = s.find('?', hostEnd);
      FParts.Database = PercentDecoded(s.substr(hostEnd + 1, (dbEnd == String::npos ? s.size() : dbEnd) - hostEnd - 1));
      if (dbEnd != String::npos) paramsBegin = dbEnd + 1;
    } else if (hostEnd < s.size()) {
      paramsBegin = hostEnd + 1;
    }
    for (size_t i = paramsBegin; i != String::npos && i <= s.size();) {
      size_t end = s.find('&', i);
      if (end == String::npos) end = s.size();
      const size_t eq = s.find('=', i);
      if (eq < end) {
        Option(PercentDecoded(s.substr(i, eq - i)), PercentDecoded(s.substr(eq + 1, end - eq - 1)), i, eq + 1, end,
               true, true);
      } else {
        AddSecret(i, end, true);
      }
      if (end >= s.size()) break;
      i = end + 1;
    }
  }

  // "h1:5432,[::1]:5433": the hosts and the ports, each list in its order.
  void ReadHosts(const String& list) {
    String hosts, ports;
    size_t i = 0;
    while (i <= list.size()) {
      size_t end = list.find(',', i);
      if (end == String::npos) end = list.size();
      const String one = list.substr(i, end - i);
      size_t colon = one.rfind(':');
      if (!one.empty() && one[0] == '[') {
        const size_t close = one.find(']');
        colon = close == String::npos ? String::npos : one.find(':', close);
      }
      const String host = colon == String::npos ? one : one.substr(0, colon);
      const String port = colon == String::npos ? String() : one.substr(colon + 1);
      if (!host.empty()) hosts += (hosts.empty() ? "" : ",") + PercentDecoded(host);
      if (!port.empty()) ports += (ports.empty() ? "" : ",") + port;
      if (end >= list.size()) break;
      i = end + 1;
    }
    FParts.Host = hosts;
    FParts.Port = ports;
  }

  const String& FText;
  TargetParts FParts;
  bool FInPassword = false;
};

bool MayBeSecret(const String& token, const String& target, const TargetParts& parts) {
  if (token.empty()) return false;
  for (size_t at = target.find(token); at != String::npos; at = target.find(token, at + 1))
    for (const Span& s : parts.Secret)
      if (at < s.End && s.Begin < at + token.size()) return true;
  for (const String& secret : parts.SecretTexts) {
    if (secret.empty()) continue;
    if (secret.find(token) != String::npos) return true;
    if (secret.size() >= 3 && token.find(secret) != String::npos) return true;
  }
  return false;
}

}  // namespace

String DescribeTarget(const String& target) {
  if (!IsPostgresTarget(target)) return EchoText(target);
  const TargetParts parts = Reader(target).Read();
  String out;
  for (const auto& [label, value] : {std::pair<const char*, const String&>{"host", parts.Host},
                                     {"port", parts.Port},
                                     {"database", parts.Database},
                                     {"user", parts.User}}) {
    if (value.empty()) continue;
    out += (out.empty() ? " " : ", ") + String(label) + " " + EchoText(value);
  }
  return "PostgreSQL" + (out.empty() ? String(" (the client library's defaults)") : out);
}

String ScrubTargetSecrets(const String& message, const String& target) {
  const TargetParts parts = Reader(target).Read();
  if (parts.Secret.empty()) return message;
  String out;
  size_t pos = 0;
  for (;;) {
    const size_t open = message.find('"', pos);
    if (open == String::npos) break;
    const size_t close = message.find('"', open + 1);
    if (close == String::npos) break;
    const String token = message.substr(open + 1, close - open - 1);
    out += message.substr(pos, open + 1 - pos) + (MayBeSecret(token, target, parts) ? "***" : token) + '"';
    pos = close + 1;
  }
  out += message.substr(pos);
  for (const String& secret : parts.SecretTexts)
    if (secret.size() >= 3) out = StringReplace(out, secret, "***", rfReplaceAll);
  return out;
}
