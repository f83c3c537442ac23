// The accounting conferences' origin keys, marks and company totals.
#include "reports/conference/common/Postings.h"

#include "host/data/Nutil.h"

namespace conference {

String LerNumero(const String& text) {
  const String t = Trim(text);
  int64_t n = 0;
  if (t.empty() || t.find_first_not_of("0123456789") != String::npos || t.size() > 18 || !TryStrToInt64(t, n))
    return "0";
  return IntToStr(n);
}

namespace {

// Characters from..to (1-based, inclusive), as many as the text has.
String Caracteres(const String& s, size_t from, size_t to) {
  if (from > s.size() || to < from) return "";
  return s.substr(from - 1, std::min(to, s.size()) - from + 1);
}

}  // namespace

OrigemDecodificada DecodificarOrigem(const String& chave, bool conferencia) {
  OrigemDecodificada o;
  const bool mov = chave.rfind("MOV", 0) == 0;
  o.Tipo = mov ? Caracteres(chave, 4, 5) : Caracteres(chave, 1, 2);
  o.Numero = LerNumero(chave.size() >= 4 ? chave.substr(chave.size() - 4) : chave);
  const String tipo = AnsiUpperCase(o.Tipo);
  if (mov)
    o.Documento = "";
  else if (tipo.find("DP") != String::npos)
    o.Documento = LerNumero(Caracteres(chave, 9, 18)) + "-" + Caracteres(chave, 19, 20);
  else if (tipo.find("DR") != String::npos)
    o.Documento = LerNumero(Caracteres(chave, 3, 12)) + "-" + Caracteres(chave, 13, 14);
  else if (conferencia)
    o.Documento = LerNumero(chave.size() > 6 ? Caracteres(chave, 3, chave.size() - 4) : "");
  else
    o.Documento = LerNumero(Caracteres(chave, 3, chave.size()));
  return o;
}

String GetDescrImposto(const String& chave, const String& substTrib, bool lalur) {
  switch (StrToIntDef(LerNumero(Caracteres(chave, 4, 5)), 0)) {
    case 1:
      return "ICMS";
    case 2:
      return "ISS";
    case 10:
      return "IPI";
    case 11:
      return "FunRural";
    case 13:
      return substTrib;
    case 30:
      return "SIMPLES Fed";
    case 32:
      return "Lucro Real";
    case 33:
      return "Super SIMPLES";
    case 34:
      return lalur ? "LALUR" : "";
    case 39:
      return "LP(PIS/COFINS)";
    case 40:
      return "LP(IRPJ/CSLL)";
    default:
      return "";
  }
}

String MarcaExistencia(bool conferencia, const String& numero, bool existe) {
  if (conferencia) return numero;
  return existe ? "Sim" : "Não";
}

void TotaisEmpresa::Somar(bool debito, bool credito, double valor, bool informar) {
  ++Linhas;
  if (debito) {
    ++Debitos;
    ValorDeb = Nutil::RoundValor(ValorDeb + valor);
  }
  if (credito) {
    ++Creditos;
    ValorCred = Nutil::RoundValor(ValorCred + valor);
  }
  if (informar) ++Informar;
  Impresso = true;
}

void ImprimirTotaisEmpresa(TnrwBaseDll& report, const TotaisEmpresa& t, int empresa, const String& nome,
                           bool withMarked) {
  report.RepParam("R1", "Total da Empresa: " + FormatFloat("0000", empresa) + " " + nome);
  report.RepPrintSection(10);
  report.RepPrintSection(11);
  report.RepParam("R1", t.Linhas);
  report.RepParam("R2", t.Debitos);
  report.RepParam("R3", t.Creditos);
  report.RepParam("R5", FormatFloat("#,##0.00", t.ValorDeb));
  report.RepParam("R6", FormatFloat("#,##0.00", t.ValorCred));
  if (withMarked) {
    report.RepParam("R4", t.Informar);
    report.RepParam("R7", FormatFloat("#,##0.00", Nutil::RoundValor(t.ValorDeb - t.ValorCred)));
  }
  report.RepPrintSection(12);
}

}  // namespace conference
