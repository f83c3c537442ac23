// The posting generators' store and common inputs.
#include "host/modules/lst/Lancamentos.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/DMClientDataSet.h"
#include "host/data/Nutildb.h"

// Gives the posting generators a common way to fill two cursors, FCtb with the entries and FGer
// with their split by centre. A run starts with AbrirLancamentos, adds rows through Lancar and
// Ratear and ends with FecharLancamentos, which puts both cursors back on their first row. The
// other methods use the cursors, company or establishment that AbrirLancamentos sets, so it must
// come first.
TnFisDPGeradorLancamentos::TnFisDPGeradorLancamentos(TComponent* owner) : TnDMPowerParam(owner) {
  DeclareParam("pDataInicial", ParamKind::Date);
  DeclareParam("pDataFinal", ParamKind::Date);
  DeclareParam("pIndividual", ParamKind::Text, "0");
  DeclareParam("pGravarLctoCtb", ParamKind::Text, "0");
  DeclareParam("pConferencia", ParamKind::Text, "0");
  DeclareParam("pCodigoEmpresa", ParamKind::Integer);
  DeclareParam("pCodigoEstab", ParamKind::Integer);
}

// The cursors are emptied before pGravarLctoCtb is checked, so a refused run leaves no rows of the
// one before. A blank value passes like 0.
void TnFisDPGeradorLancamentos::AbrirLancamentos() {
  FCtb = Nutildb::PrepararDM("TnFisDMLctoFisCtb")->DataSet();
  FCtb->EmptyDataSet();
  FGer = Nutildb::PrepararDM("TnFisDMLctoFisGer")->DataSet();
  FGer->EmptyDataSet();
  const String gravar = Trim(Param("pGravarLctoCtb"));
  if (!gravar.empty() && gravar != "0")
    throw Exception("A gravação dos lançamentos contábeis não está disponível: informe pGravarLctoCtb = 0.");
  FEmpresa = Integer("pCodigoEmpresa");
  FEstab = Integer("pCodigoEstab");
  FConferencia = Integer("pConferencia") == 1;
}

// The match is an SQL LIKE, so a % or _ inside prefixo acts as a wildcard.
std::set<String> TnFisDPGeradorLancamentos::OrigensExistentes(const String& prefixo) const {
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select distinct CHAVEORIGEM from LCTOCTB where CODIGOEMPRESA = :e and CODIGOESTAB = :s and CHAVEORIGEM like :p",
      VarArrayOf({FEmpresa, FEstab, prefixo + "%"})));
  std::set<String> out;
  for (c->First(); !c->Eof(); c->Next()) out.insert(c->Fields(0)->AsString());
  return out;
}

// Values go in by position and must follow the column order of TnFisDMLctoFisCtb; the last is 2
// when existe is true, otherwise 1.
void TnFisDPGeradorLancamentos::Lancar(const String& chave, int seq, TDateTime data, const Variant& debito,
                                       const Variant& credito, double valor, const Variant& historico,
                                       const String& complemento, bool existe) {
  FCtb->AppendRecord(
      {FEmpresa, FEstab, chave, seq, data, debito, credito, valor, historico, complemento, existe ? 2 : 1});
}

void TnFisDPGeradorLancamentos::Ratear(const String& chave, int seq, const String& centro, int natureza, double valor) {
  FGer->AppendRecord({FEmpresa, chave, seq, centro, natureza, valor});
}

void TnFisDPGeradorLancamentos::FecharLancamentos() {
  FCtb->First();
  FGer->First();
}
