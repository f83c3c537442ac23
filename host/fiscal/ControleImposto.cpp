/*
 * Gathers tax groups and checks the values of two bound parameters, a tax code and its variation,
 * against the IMPOSTO rows of those groups. Groups and fields are set first, and Validar reads
 * them when called. The fields are held as plain pointers, so they must still exist at that
 * moment.
 */
#include "host/fiscal/ControleImposto.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

TnControleImposto* TnControleImposto::AddImpostoGrupo(const String& grupo) {
  FGrupos.push_back(Trim(grupo));
  return this;
}

void TnControleImposto::DefinirGrupo(const String& grupo) {
  FGrupos.clear();
  AddImpostoGrupo(grupo);
}

TnControleImposto* TnControleImposto::CriarControleImposto() {
  FCriado = true;
  return this;
}

void TnControleImposto::Validar() const {
  if (FGrupos.empty()) return;
  String grupos, lista;
  std::vector<Variant> valores;
  for (const String& g : FGrupos) {
    grupos += (grupos.empty() ? "" : ", ") + g;
    // The number is taken before the push, so :g0 stands for valores[0]. Two groups give ":g0,
    // :g1", with the group text bound as values and kept only for the messages in grupos.
    lista += String(lista.empty() ? "" : ", ") + ":g" + IntToStr(static_cast<int>(valores.size()));
    valores.push_back(g);
  }
  // An unbound field reads as empty text, so the messages below use a field's name only after it
  // gave a value.
  auto texto = [](TnpqParamItem* f) { return f ? Trim(f->GetAsString()) : String(); };
  const String codigo = texto(FCodigo), variacao = texto(FVariacao);
  // Without a code the variation is not checked either.
  if (codigo.empty()) return;
  int c = 0, v = 0;
  if (!TryStrToInt(codigo, c))
    throw Exception("Parâmetro " + FCodigo->Name() + ": o imposto '" + EchoText(codigo) + "' não é um código");
  String sql = "select count(*) from IMPOSTO where CODIGOGRUPOIMPOSTO in (" + lista + ") and CODIGOIMPOSTO = :c";
  valores.push_back(c);
  const bool comVariacao = !variacao.empty();
  if (comVariacao) {
    if (!TryStrToInt(variacao, v))
      throw Exception("Parâmetro " + FVariacao->Name() + ": a variação '" + EchoText(variacao) + "' não é um número");
    sql += " and VARIACAOIMPOSTO = :v";
    valores.push_back(v);
  }
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, VarArrayOf(valores)));
  if (ds->Fields(0)->AsInteger() > 0) return;
  if (comVariacao) {
    // The variation was pushed last, so removing it leaves the values for the query by code alone.
    // That second count tells a wrong variation from a code outside the groups.
    valores.pop_back();
    std::unique_ptr<TnClientDataSet> semVariacao(Nutildb::ExecutarSQL(
        "select count(*) from IMPOSTO where CODIGOGRUPOIMPOSTO in (" + lista + ") and CODIGOIMPOSTO = :c",
        VarArrayOf(valores)));
    if (semVariacao->Fields(0)->AsInteger() > 0)
      throw Exception("Parâmetro " + FVariacao->Name() + ": o imposto " + codigo + " não tem a variação " + variacao +
                      " no grupo " + grupos);
  }
  throw Exception("Parâmetro " + FCodigo->Name() + ": o imposto " + codigo + " não pertence ao grupo " + grupos);
}
