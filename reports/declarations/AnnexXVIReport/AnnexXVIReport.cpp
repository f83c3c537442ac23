// The RS Annex XVI listing. An exit is listed once per document and kind, its ICMS lines of that kind added up, and
// its detail rows by municipality of origin once, whatever number of CFOP lines it has; the invoice printed is the
// document's number. An exit whose CFOP does not begin with four digits is left out with a warning naming it, and
// the run goes on. Within the sales outside the establishment, the exits' total is printed where the entries begin.
#include "reports/declarations/AnnexXVIReport/AnnexXVIReport.h"

#include <map>
#include <vector>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissconsts.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/report/PaginaSemMovimento.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// These numbers select the section that RepPrintSection prints, so they have to agree with the
// report's layout.
constexpr int kCabecalho = 8, kLinha = 9, kTotal = 10, kCabecalhoRegime = 11, kLinhaRegime = 12, kEspaco = 13,
              kMovimento = 14, kTitulo = 15, kSeparador = 16;
// The same 5 that DescricaoTipo names as sales outside the establishment. Entries are stored under
// it, so they fall into one group with the exits of that kind.
constexpr int kVendas = 5;
const char* const kMascara = "##,###,##0.00";

String Valor(double v) { return FormatFloat(kMascara, v); }

}  // namespace

namespace anexo16 {

// Two results come back: false means the CFOP could not be read, while true with tipo 0 means a
// readable CFOP that belongs to no listed kind. CarregarSaidas warns about the first and drops the
// second silently.
bool ClassificarSaida(const String& cfop, const String& modelo, int& tipo) {
  return Nfissfuncoes_u::TipoOperacaoAnexoXVI(cfop, modelo, tipo);
}

String DescricaoTipo(int tipo) {
  switch (tipo) {
    case 1: return "Transporte";
    case 2: return "Energia Elétrica-Distribuição";
    case 3: return "Comunicação";
    case 4: return "Água";
    case 5: return "Vendas fora do Estabelecimento";
    case 6: return "Energia Elétrica-Geração";
    default: return "";
  }
}

}  // namespace anexo16

using namespace anexo16;

TAnnexXVIReport::TAnnexXVIReport(TnrwReport* rep) : TnrwBaseDll(rep) {}

TAnnexXVIReport::~TAnnexXVIReport() = default;

// Runs after each printed section and reacts to section 1 by adding the column header.
// FCabecalhoPagina picks which one: 0 for the listing, anything else for the special regime. The
// printing methods therefore set that flag before they print.
void TAnnexXVIReport::DoAfterSection(TObject*, int Section) {
  if (Section == 1) RepPrintSection(FCabecalhoPagina != 0 ? kCabecalhoRegime : kCabecalho);
}

// Keeps the field pointers of the main dataset. Their values follow its current row, so Valores
// and the header texts always speak of the establishment the outer loop stands on.
void TAnnexXVIReport::SetarFields() {
  TnClientDataSet* main = DataSet();
  fld_CodigoEmpresa = main->FieldByName("CODIGOEMPRESA");
  fld_CodigoEstab = main->FieldByName("CODIGOESTAB");
  fld_Cnpj = main->FieldByName("Inscrfederal");
  fld_InscEstadual = main->FieldByName("Inscrestad");
}

// Splits the requested dates into periods, walked in the order of Seq. The two field pointers
// belong to cdsPeriodo and follow its cursor in the inner loop of ImprimirInterno.
void TAnnexXVIReport::CarregarPeriodo() {
  cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, 3));
  cdsPeriodo->SetIndexFieldNames("Seq");
  fld_DataPeriodoInicial = cdsPeriodo->FieldByName("DataInicial");
  fld_DataPeriodoFinal = cdsPeriodo->FieldByName("DataFinal");
}

void TAnnexXVIReport::AtualizarTextosCabecalho() {
  TnpqPowerParam* p = Rep()->GetParams();
  if (!Trim(fld_Cnpj->AsString()).empty()) p->SetValues("pInscrFed", "CNPJ: " + fld_Cnpj->AsString());
  // A blank registration writes an empty text, which takes away the one left by the establishment
  // before.
  p->SetValues("pInscrEstad",
               Trim(fld_InscEstadual->AsString()).empty() ? String() : "Inscrição Estadual: " + fld_InscEstadual->AsString());
  p->SetValues("pDataPeriodoIni", DateToStr(fld_DataPeriodoInicial->AsDateTime()));
  p->SetValues("pDataPeriodoFim", DateToStr(fld_DataPeriodoFinal->AsDateTime()));
}

// Parameters keep their value until they are set again. Clearing them before each row keeps one
// row's data out of the titles and totals printed before the next row is filled in.
void TAnnexXVIReport::LimparParametros() {
  TnpqPowerParam* p = Rep()->GetParams();
  for (const char* nome : {"pData", "pNotaFiscal", "pUFOrigem", "pNomeMunicipio", "pValor", "pTotal", "pCodigoMunic"})
    p->SetValues(nome, "");
}

void TAnnexXVIReport::ImprimirPeriodoSemMovimentacao() {
  PaginaSemMovimento::Opcoes o;
  o.Secao = kMovimento;
  PaginaSemMovimento::Imprimir(this, o);
}

// The order is that of the parameters in the exit, detail and entry queries: company,
// establishment, first day, last day. DateOf drops the time of day from both bounds.
Variant TAnnexXVIReport::Valores(TDateTime inicio, TDateTime fim) const {
  return VarArrayOf({fld_CodigoEmpresa->AsInteger(), fld_CodigoEstab->AsInteger(), DateOf(inicio), DateOf(fim)});
}

// Adds one line to the in-memory table that ImprimirListagem sorts and prints. Movimento is 0 for
// an exit and 1 for an entry, which puts exits first when sorted.
void TAnnexXVIReport::Acrescentar(const String& data, const String& uf, double nota, const String& nomeMunic,
                                  int codigoMunic, int tipo, double valor, int movimento) {
  cdsDadosImp->Append();
  MapDadosImp->Data->SetAsString(data);
  // The cuts to 4 here and to 20 for the municipality name match the field sizes declared in
  // ImprimirInterno.
  MapDadosImp->UFOrigem->SetAsString(uf.substr(0, 4));
  MapDadosImp->NotaFiscal->SetAsFloat(nota);
  MapDadosImp->NomeMunicipio->SetAsString(nomeMunic.substr(0, 20));
  MapDadosImp->CodigoMunicipio->SetAsInteger(codigoMunic);
  MapDadosImp->TipoNatureza->SetAsInteger(tipo);
  MapDadosImp->Descricao->SetAsString(DescricaoTipo(tipo));
  MapDadosImp->Valor->SetAsFloat(valor);
  MapDadosImp->Movimento->SetAsInteger(movimento);
  cdsDadosImp->Post();
}

// Works in two passes: the exits are first gathered per document and kind, then each is written
// out either by its municipality detail rows or, when it has none, as a single line with its
// summed value.
void TAnnexXVIReport::CarregarSaidas(TDateTime inicio, TDateTime fim) {
  String filtro;
  auto lista = [](const std::vector<int>& l) {
    return " and (" + Nfissfuncoes_u::MontarFiltroCFOP(l, "LC.CODIGOCFOP") + ")";
  };
  // Service types 1 to 6 narrow the query to one kind, by CFOP list or, for 4, by document model.
  // Any other value, 8 among them, adds no filter and loads the exits of every kind.
  switch (FTipoServico) {
    case 1: filtro = lista(Nfissconsts::LstCFOPTransporteSai()); break;
    case 2: filtro = lista(Nfissconsts::LstCFOPEnergiaDistr()); break;
    case 3: filtro = lista(Nfissconsts::LstCFOPComunicacao()); break;
    case 5: filtro = lista(Nfissconsts::LstCFOPMunicSai()); break;
    case 6: filtro = lista(Nfissconsts::LstCFOPEnergiaGeracao()); break;
    case 4: filtro = " and (L.CDMODELO = " + Nutil::ValorParaSQL(Variant(String("29")), ftString) + ") "; break;
    default: break;
  }
  // The ICMS lines only: every tax line of a CFOP repeats its accounting value.
  const String sql =
      "select L.CHAVELCTOFISSAI, L.NUMERONF, L.DATALCTOFIS, L.CODIGOEMPRESA, M.CODIGOESTAD as CODIGOMUNICIPIO, "
      "LC.CODIGOCFOP, L.CDMODELO, L.SIGLAESTADOORIGEM as SIGLAESTADO, LC.VALOREXVALORADICIONAL as ATODECLARATORIO, "
      "LC.VALORCONTABIL as VALORSERVICO, M.NOMEMUNIC from LCTOFISSAI L join LCTOFISSAICFOP LC on "
      "LC.CODIGOEMPRESA = L.CODIGOEMPRESA and LC.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI and LC.CODIGOESTAB = "
      "L.CODIGOESTAB and LC.TIPOIMPOSTO = 1 left join MUNICIPIO M on L.CODIGOMUNICORIGEM = M.CODIGOMUNIC and "
      "L.SIGLAESTADOORIGEM = M.SIGLAESTADO where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = "
      ":pCodigoEstab and L.DATALCTOFIS between :pDataIni and :pDataFim" +
      filtro + " order by L.DATALCTOFIS, L.CHAVELCTOFISSAI, LC.CODIGOCFOP";
  std::unique_ptr<TnClientDataSet> sai(Nutildb::ExecutarSQL(sql, Valores(inicio, fim)));
  const TMapSai* m = sai->MapearClasse<TMapSai>();
  // Only municipalities of RS are read. An exit whose detail rows all lie in other states finds
  // nothing here and is treated like one without detail.
  const String sqlDetalhe =
      "select L.CHAVELCTOFISSAI, S.NUMERONF, L.SIGLAESTADO, L.CODIGOMUNIC as CODIGOMUNICIPIO, L.DATALCTOFIS, "
      "L.VALORTOTAL as VALORSERVICO, M.NOMEMUNIC from LCTOFISSAIDETMUNICIPIOORIGEM L join MUNICIPIO M on "
      "L.CODIGOMUNIC = M.CODIGOMUNIC and L.SIGLAESTADO = M.SIGLAESTADO join LCTOFISSAI S on S.CODIGOEMPRESA = "
      "L.CODIGOEMPRESA and S.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI where L.CODIGOEMPRESA = :pCodigoEmpresa and "
      "L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between :pDataIni and :pDataFim and M.SIGLAESTADO = 'RS' "
      "order by L.CHAVELCTOFISSAI, L.SEQ";
  std::unique_ptr<TnClientDataSet> det(Nutildb::ExecutarSQL(sqlDetalhe, Valores(inicio, fim)));
  const TMapSaiDetalhe* d = det->MapearClasse<TMapSaiDetalhe>();
  // SetRange below searches on the current index, so the index must be the document key before the
  // loop starts.
  det->SetIndexFieldNames("CHAVELCTOFISSAI");

  // One entry per document and kind, in the order of the query, its lines' values added up.
  struct Saida {
    int64_t Chave;
    int Tipo;
    String Data, Uf, NomeMunic, CodigoMunic;
    double Nota, Valor;
  };
  std::vector<Saida> saidas;
  std::map<std::pair<int64_t, int>, size_t> indice;
  for (sai->First(); !sai->Eof(); sai->Next()) {
    int tipo = 0;
    // Only this CFOP line is skipped; other lines of the same document are still read and can
    // still be listed.
    if (!ClassificarSaida(m->CODIGOCFOP->AsString(), m->CDMODELO->AsString(), tipo)) {
      Rep()->MsgMensagem(1, "Saída " + m->NUMERONF->AsString() + " de " + DateToStr(m->DATALCTOFIS->AsDateTime()) +
                                ": CFOP inválido '" + m->CODIGOCFOP->AsString() + "'; a linha não foi listada.");
      continue;
    }
    // Kind 0 must not get further, because ImprimirListagem uses 0 to mean that no group has been
    // opened yet.
    if (tipo == 0) continue;
    const int64_t chave = m->CHAVELCTOFISSAI->AsLargeInt();
    // The map holds the position in saidas. The size is taken before push_back, so it is the index
    // the new entry will get. Two lines of document 10 and kind 5 worth 1000 and 200 give one
    // entry of 1200; a line of kind 1 in the same document gives a second entry.
    auto [it, novo] = indice.emplace(std::make_pair(chave, tipo), saidas.size());
    // A new entry starts at 0 because the addition below runs for the first line as well; starting
    // with the line's value would count it twice.
    if (novo)
      saidas.push_back({chave, tipo, DateToStr(m->DATALCTOFIS->AsDateTime()), m->SIGLAESTADO->AsString(),
                        m->NOMEMUNIC->AsString(), Trim(m->CODIGOMUNICIPIO->AsString()), m->NUMERONF->AsFloat(), 0});
    saidas[it->second].Valor += m->VALORSERVICO->AsFloat();
  }
  for (const Saida& s : saidas) {
    det->SetRange({Variant(s.Chave)}, {Variant(s.Chave)});
    if (det->IsEmpty()) {
      // The municipality comes from a left join and may be blank. An exit with neither detail rows
      // nor a municipality code is not listed.
      if (!s.CodigoMunic.empty())
        Acrescentar(s.Data, s.Uf, s.Nota, s.NomeMunic, StrToIntDef(s.CodigoMunic, 0), s.Tipo, s.Valor, 0);
    } else {
      for (det->First(); !det->Eof(); det->Next()) {
        // With detail rows, each amount comes from its own row and the summed value of the exit is
        // not used. A row with a blank code takes both code and name from the exit, so the two
        // stay a pair.
        const bool proprio = !Trim(d->CODIGOMUNICIPIO->AsString()).empty();
        Acrescentar(DateToStr(d->DATALCTOFIS->AsDateTime()), d->SIGLAESTADO->AsString(), d->NUMERONF->AsFloat(),
                    proprio ? d->NOMEMUNIC->AsString() : s.NomeMunic,
                    proprio ? d->CODIGOMUNICIPIO->AsInteger() : StrToIntDef(s.CodigoMunic, 0), s.Tipo,
                    d->VALORSERVICO->AsFloat(), 0);
      }
    }
    // The range has to go before the next document sets its own.
    det->CancelRange();
  }
}

// Lists entries by their detail rows, each with its own municipality and amount. The inner joins
// leave out an entry that has no detail row.
void TAnnexXVIReport::CarregarEntradas(TDateTime inicio, TDateTime fim) {
  // The CFOP test is a condition, not a join: a document with two such lines lists its detail rows once.
  const String sql =
      "select L.CHAVELCTOFISENT, L.NUMERONF, L.DATALCTOFIS, L.CODIGOEMPRESA, LM.VALORTOTAL, M.NOMEMUNIC, "
      "LM.CODIGOMUNIC, M.SIGLAESTADO from LCTOFISENT L join LCTOFISENTDETMUNICIPIOORIGEM LM on LM.CODIGOEMPRESA = "
      "L.CODIGOEMPRESA and LM.CHAVELCTOFISENT = L.CHAVELCTOFISENT join MUNICIPIO M on LM.CODIGOMUNIC = "
      "M.CODIGOMUNIC and LM.SIGLAESTADO = M.SIGLAESTADO where L.CODIGOEMPRESA = :pCodigoEmpresa and "
      "L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between :pDataIni and :pDataFim and exists (select 1 from "
      "LCTOFISENTCFOP LC where LC.CODIGOEMPRESA = L.CODIGOEMPRESA and LC.CHAVELCTOFISENT = L.CHAVELCTOFISENT and "
      "LC.CODIGOESTAB = L.CODIGOESTAB and (" +
      Nfissfuncoes_u::MontarFiltroCFOP(Nfissconsts::LstCFOPMunicEnt(), "LC.CODIGOCFOP") +
      ")) order by L.DATALCTOFIS, L.CHAVELCTOFISENT, LM.SEQ";
  std::unique_ptr<TnClientDataSet> ent(Nutildb::ExecutarSQL(sql, Valores(inicio, fim)));
  const TMapEntDetalhe* m = ent->MapearClasse<TMapEntDetalhe>();
  for (ent->First(); !ent->Eof(); ent->Next())
    Acrescentar(DateToStr(m->DATALCTOFIS->AsDateTime()), m->SIGLAESTADO->AsString(), m->NUMERONF->AsFloat(),
                m->NOMEMUNIC->AsString(), m->CODIGOMUNIC->AsInteger(), kVendas, m->VALORTOTAL->AsFloat(), 1);
}

void TAnnexXVIReport::CarregarRegimeEspecial(TDateTime inicio, TDateTime fim) {
  // Same leading values as Valores, followed by the annex type 16 and the nature 9 that the query
  // compares with TIPOANEXO and CODIGONATUREZA.
  const Variant valores = VarArrayOf(
      {fld_CodigoEmpresa->AsInteger(), fld_CodigoEstab->AsInteger(), DateOf(inicio), DateOf(fim), 16, 9});
  // The query is opened once per run and then refreshed with the values of each establishment and
  // period. The dataset object stays the same, so MapRegimeEspecial remains valid and is mapped
  // only once.
  if (!cdsRegimeEspecial) {
    cdsRegimeEspecial.reset(Nutildb::ExecutarSQL(
        "select T.CODIGOANEXO, T.SIGLAESTADO, T.VALORSERVICO, T.ATODECLARATORIO, M.CODIGOESTAD as CODIGOMUNICIPIO, "
        "T.CODIGOCFOP, T.VALORCUSTOS, M.NOMEMUNIC, T.CODIGONATUREZA, T.DATALCTOFIS from TOTALICMSRSANEXOS T left "
        "join MUNICIPIO M on T.CODIGOMUNICIPIO = M.CODIGOMUNIC and T.SIGLAESTADO = M.SIGLAESTADO where "
        "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATALCTOFIS between "
        ":pDadaInicial and :pDataFinal and T.TIPOANEXO = :pAnexo and T.CODIGONATUREZA = :CodigoNatureza "
        "order by T.DATATOTAL, T.SEQ",
        valores));
    MapRegimeEspecial = cdsRegimeEspecial->MapearClasse<TMapRegimeEspecial>();
  } else {
    Nutildb::RefreshSQL(cdsRegimeEspecial.get(), valores);
  }
  // "pOrdem" 2 and 3 sort by day and by municipality, as the listing's 1 and 3 do.
  if (FOrdem == 2)
    cdsRegimeEspecial->SetIndexFieldNames("DATALCTOFIS");
  else if (FOrdem == 3)
    cdsRegimeEspecial->SetIndexFieldNames("CODIGOMUNICIPIO");
  else
    cdsRegimeEspecial->SetIndexFieldNames("");
  cdsRegimeEspecial->First();
}

// Prints the gathered lines with control breaks: a change of kind closes the group with its total
// and opens a new title, and within the sales a change from exits to entries closes the exits. It
// empties the table at the end for the next period.
void TAnnexXVIReport::ImprimirListagem() {
  FCabecalhoPagina = 0;
  // The page without movement is printed only when the special regime has no rows to print either.
  if (!cdsDadosImp->IsEmpty())
    RepPrintSection(kEspaco);
  else if (!FListarRegimeEspecial || !cdsRegimeEspecial || cdsRegimeEspecial->IsEmpty())
    ImprimirPeriodoSemMovimentacao();
  // The breaks below depend on kind and movement being the first two keys. The chosen order only
  // sorts inside them: "pOrdem" 3 gives "TipoNatureza;Movimento;CodigoMunicipio".
  cdsDadosImp->SetIndexFieldNames("TipoNatureza;Movimento" + (FOrdemField.empty() ? String() : ";" + FOrdemField));
  TnpqPowerParam* p = Rep()->GetParams();
  // Kind 0 and movement -1 never occur in a row, so they mark that nothing came before.
  int tipoAnterior = 0, movimentoAnterior = -1;
  double totalGrupo = 0, totalGeral = 0;
  bool saidas = false, entradas = false;
  const TMapDadosImp* m = MapDadosImp;
  for (cdsDadosImp->First(); !cdsDadosImp->Eof(); cdsDadosImp->Next()) {
    LimparParametros();
    const int tipo = m->TipoNatureza->AsInteger();
    const int movimento = m->Movimento->AsInteger();
    if (tipo != tipoAnterior) {
      if (tipoAnterior != 0) {
        // The total is printed before the new title, while totalGrupo still holds the closed
        // group.
        RepParam("pTotal", Valor(totalGrupo));
        RepPrintSection(kTotal);
        if (FTipoQuebra == 1) RepEndOfPage(true);
        totalGrupo = 0;
      }
      // A kind's first row has no previous movement of its own: no exits' total before entries of a kind alone.
      movimentoAnterior = -1;
      RepParam("pTipoNatureza", m->Descricao->AsString());
      if (tipoAnterior != 0) RepPrintSection(kEspaco);
      RepPrintSection(kTitulo);
    }
    if (tipo == kVendas) {
      // Sales exits of 100 and 50 followed by an entry of 80 print a total of 150 here, and
      // totalGrupo starts again with the 80.
      if (movimento != movimentoAnterior && movimentoAnterior != -1) {
        RepParam("pTotal", Valor(totalGrupo));
        RepPrintSection(kTotal);
        totalGrupo = 0;
      }
      // The two flags print each movement heading once, at its first row. A period with only
      // entries gets no exits heading.
      if (movimento == 1 && !entradas) {
        entradas = true;
        p->SetValues("pDescricao", "Movimento Entradas");
        RepPrintSection(kMovimento);
      } else if (movimento == 0 && !saidas) {
        saidas = true;
        p->SetValues("pDescricao", "Movimento Saídas");
        RepPrintSection(kMovimento);
      }
    }
    const double valor = m->Valor->AsFloat();
    RepParam("pData", m->Data->AsString());
    RepParam("pUFOrigem", m->UFOrigem->AsString());
    RepParam("pNomeMunicipio", m->NomeMunicipio->AsString());
    RepParam("pValor", Valor(valor));
    RepParam("pNotaFiscal", FormatFloat("0", m->NotaFiscal->AsFloat()));
    RepParam("pCodigoMunic", m->CodigoMunicipio->AsString());
    RepPrintSection(kLinha);
    totalGrupo += valor;
    totalGeral += valor;
    tipoAnterior = tipo;
    movimentoAnterior = movimento;
  }
  // A kind other than 0 means at least one row was printed; an empty listing gets no total.
  if (tipoAnterior != 0) {
    RepParam("pTotal", Valor(totalGeral));
    RepPrintSection(kTotal);
    if (FTipoQuebra == 1 && !Rep()->CSLContinuo()) RepEndOfPage(true);
  }
  // The table serves the whole run, so lines left in it would be printed again in the next period.
  Xorbfuncoes_u::LimparCDS(cdsDadosImp.get());
}

void TAnnexXVIReport::ImprimirRegimeEspecial() {
  // Set before anything is printed, so that a page begun within this block gets the special
  // regime's column header.
  FCabecalhoPagina = 1;
  if (!cdsRegimeEspecial || cdsRegimeEspecial->IsEmpty()) return;
  RepParam("pTipoNatureza", "Regime Especial");
  // Without page breaks by kind this block goes on below the listing on the same page, where
  // DoAfterSection adds no header, so the separator and the column header are printed here.
  if (!Rep()->CSLContinuo() && FTipoQuebra == 0) {
    RepPrintSection(kSeparador);
    RepPrintSection(kEspaco);
    RepPrintSection(kCabecalhoRegime);
  }
  RepPrintSection(kTitulo);
  const TMapRegimeEspecial* m = MapRegimeEspecial;
  double total = 0;
  for (cdsRegimeEspecial->First(); !cdsRegimeEspecial->Eof(); cdsRegimeEspecial->Next()) {
    LimparParametros();
    RepParam("pData", DateToStr(m->DATALCTOFIS->AsDateTime()));
    RepParam("pMunicipio", m->NOMEMUNIC->AsString());
    RepParam("pCodigoMunic", m->CODIGOMUNICIPIO->AsString());
    RepParam("pValorServico", Valor(m->VALORSERVICO->AsFloat()));
    RepPrintSection(kLinhaRegime);
    total += m->VALORSERVICO->AsFloat();
  }
  RepParam("pTotal", Valor(total));
  RepPrintSection(kTotal);
}

// Goes through every establishment of the main dataset and, for each, every period: load exits,
// entries and special regime as the service type asks, print them, and end the page.
void TAnnexXVIReport::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  Rep()->OnAfterSection.Bind(this, &TAnnexXVIReport::DoAfterSection);
  // The destructor runs on every way out, including the early return on progress and an exception.
  // It frees the datasets, clears the map pointers into them, and unbinds the section event only
  // if it still points to this object.
  struct Limpeza {
    TAnnexXVIReport* Self;
    ~Limpeza() {
      Self->cdsPeriodo.reset();
      Self->cdsRegimeEspecial.reset();
      Self->cdsDadosImp.reset();
      Self->MapRegimeEspecial = nullptr;
      Self->MapDadosImp = nullptr;
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};
  FDataInicial = declaracao::LerData(this, "pDataInicial");
  FDataFinal = declaracao::LerData(this, "pDataFinal");
  FOrdem = declaracao::LerInteiro(this, "pOrdem");
  FTipoQuebra = declaracao::LerInteiro(this, "pQuebra");
  FTipoServico = declaracao::LerInteiro(this, "pTipoServico");
  // Type 7 prints the special regime alone, 5 the sales with their entries, and 8 the exits of all
  // kinds, the entries and the special regime.
  FListarRegimeEspecial = FTipoServico == 7 || FTipoServico == 8;
  FListarVendas = FTipoServico == 5 || FTipoServico == 8;
  // Other values leave the name empty, and the listing is then sorted by kind and movement only.
  FOrdemField = FOrdem == 1 ? "Data" : FOrdem == 2 ? "NotaFiscal" : FOrdem == 3 ? "CodigoMunicipio" : "";
  CarregarPeriodo();

  cdsDadosImp = std::make_unique<TnClientDataSet>();
  TFieldDefs& defs = cdsDadosImp->FieldDefs();
  defs.Add("Data", ftString, 10);
  defs.Add("UFOrigem", ftString, 4);
  defs.Add("NotaFiscal", ftFloat);
  defs.Add("NomeMunicipio", ftString, 20);
  defs.Add("CodigoMunicipio", ftInteger);
  defs.Add("TipoNatureza", ftInteger);
  defs.Add("Descricao", ftString, 50);
  defs.Add("Valor", ftFloat);
  defs.Add("Movimento", ftInteger);
  cdsDadosImp->CreateDataSet();
  MapDadosImp = cdsDadosImp->MapearClasse<TMapDadosImp>();

  // Progress counts one step per establishment and period: 2 establishments over 12 periods make
  // 24 steps.
  const int total = main->RecordCount() * cdsPeriodo->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    SetarFields();
    for (cdsPeriodo->First(); !cdsPeriodo->Eof(); cdsPeriodo->Next()) {
      const TDateTime inicio = fld_DataPeriodoInicial->AsDateTime(), fim = fld_DataPeriodoFinal->AsDateTime();
      // The texts must be set before any section of this period is printed, since the parameters
      // still hold those of the previous one.
      AtualizarTextosCabecalho();
      LimparParametros();
      CarregarSaidas(inicio, fim);
      if (FListarVendas) CarregarEntradas(inicio, fim);
      if (FListarRegimeEspecial) CarregarRegimeEspecial(inicio, fim);
      // CarregarSaidas fills the table for type 7 too. It is emptied unprinted here, or the lines
      // would pile up from period to period.
      if (FTipoServico != 7)
        ImprimirListagem();
      else
        Xorbfuncoes_u::LimparCDS(cdsDadosImp.get());
      if (FListarRegimeEspecial) ImprimirRegimeEspecial();
      RepEndOfPage(true);
      // A true result ends the run at once; the pages already printed stay and the cleanup above
      // still takes place.
      if (Rep()->CSLShowProgress(++feitos, total)) return;
    }
  }
}

FISREP_REPORT_CLASS(TAnnexXVIReport)
