// The conference reports' captions, filters and provider.
#include "reports/conference/common/Conference.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/modules/tot/ListarLctoFisTotal.h"

namespace conference {

String DescricaoImposto(int tipo) {
  switch (tipo) {
    case 1:
      return "ICMS";
    case 2:
      return "ISS";
    case 10:
      return "IPI";
    case 11:
      return "FunRural";
    case 12:
      return "Complementar";
    case 13:
      return "Subst. Trib.";
    case 15:
      return "PIS/Outro";
    case 16:
      return "COFINS/Outro";
    case -1:
      return "Vr Adicional";
    default:
      return "";
  }
}

namespace {

// The digit test runs before the conversion, so signs, decimals and exponents are refused rather
// than left to the converter. The limit of 18 digits, leading zeros included, keeps any accepted
// text inside the 64-bit range.
int64_t Numero(const String& text, const String& mensagem) {
  const String t = Trim(text);
  if (t.empty()) return 0;
  int64_t numero = 0;
  const bool digitos = t.size() <= 18 && t.find_first_not_of("0123456789") == String::npos;
  if (!digitos || !TryStrToInt64(t, numero)) throw Exception(mensagem + ": '" + EchoText(text) + "'.");
  return numero;
}

}  // namespace

int64_t ChaveLancamento(const String& text, const String& nome) {
  return Numero(text, "Número de lançamento inválido em " + nome);
}

int64_t NumeroDocumento(const String& text, const String& nome) {
  return Numero(text, "Número de documento inválido em " + nome);
}

String Especie(const String& text) { return AnsiUpperCase(Trim(text)); }

// Both bounds are inclusive. The "and" is added only when a lower bound was written, so 5 and 0
// give just the ">=" half.
String FiltroChaves(int64_t inicial, int64_t final) {
  String out;
  if (inicial > 0) out = "CHAVELCTOFIS >= " + Nutil::ValorParaFiltro(Variant(inicial), ftLargeint);
  if (final > 0)
    out += String(out.empty() ? "" : " and") + " CHAVELCTOFIS <= " + Nutil::ValorParaFiltro(Variant(final), ftLargeint);
  return out;
}

// Only the column is put in upper case here, so the argument must already be, as Especie returns
// it; "nfe" passed as it stands would match nothing.
String FiltroEspecie(const String& especie) {
  return "Upper(ESPECIENF) = " + Nutil::ValorParaFiltro(Variant(especie), ftString);
}

TDateTime DataObrigatoria(const String& text, const String& mensagem) {
  // Day zero doubles as the mark of an unreadable text, so that date itself cannot be asked for.
  const TDateTime data = StrToDateDef(Trim(text), TDateTime(0));
  if (data.Value == 0) throw Exception(mensagem);
  return data;
}

std::unique_ptr<TnFisDPListarLctoFisTotal> CriarProvedor() {
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal", nullptr));
  auto* m = dynamic_cast<TnFisDPListarLctoFisTotal*>(c.get());
  if (!m) throw Exception("Módulo TnFisDPListarLctoFisTotal não encontrado");
  // Ownership is given up only after the cast has succeeded; on the exception above, c still
  // destroys the module.
  c.release();
  return std::unique_ptr<TnFisDPListarLctoFisTotal>(m);
}

}  // namespace conference
