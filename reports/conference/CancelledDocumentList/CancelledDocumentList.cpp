// The cancelled document list: per company an establishment cursor and two document cursors (entries, exits) with
// the party's name joined in, ordered in memory by establishment and date or key. A document's CFOP lines are its
// ICMS lines: every document has them, and together they carry its whole value.
#include "reports/conference/CancelledDocumentList/CancelledDocumentList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissfuncoes_u.h"

namespace {

// Lists documents of chosen situations by company, entries first and exits after them, grouped by
// establishment. ImprimirInterno validates the parameters and prepares the filters before the
// company loop, because GetSqlDocumentos puts those filters into its text. For each company the
// establishment names are loaded first, then Imprimir opens one cursor for each side and
// ImprimirDocumentos prints it. FExibirSituacaoDoc selects both the column titles and the line
// layout, while FPrimeiraEmpresa and FQuebrarPagina control the spacing between groups and sides.
constexpr int kTitulos = 10, kTitulosSituacao = 11, kLinha = 12, kLinhaSituacao = 13, kQuebra = 14;

}  // namespace

TCancelledDocumentList::TCancelledDocumentList(TnrwReport* rep) : TListing(rep) {}

TCancelledDocumentList::~TCancelledDocumentList() = default;

void TCancelledDocumentList::ReleaseRun() {
  curEntrada.reset();
  curSaida.reset();
  curFilial.reset();
}

// An unknown code gives an empty text and raises nothing; unreadable situations arrive here as 0
// and take that path.
String TCancelledDocumentList::DescricaoSituacao(int codigo) {
  switch (codigo) {
    case 2:
      return "Cancelado";
    case 4:
      return "Denegado";
    case 5:
      return "Inutilizado";
    default:
      return "";
  }
}

void TCancelledDocumentList::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  ValidarParametros();
  CreateHeader({8, 8}, false, 9);
  MontarSituacao();
  FPrimeiraEmpresa = true;
  ForEachCompany([this] { ImprimirEmpresa(); });
}

void TCancelledDocumentList::ValidarParametros() {
  // A zero or unreadable date would list every document since 1899 or none at all: both are refused.
  FDataInicial = conference::DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FDataFinal = conference::DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 0);
  // Only the presence of each digit counts, so "1;2" and "12" both ask for entries and exits. With
  // neither digit, no document is listed.
  const String movimento = RepParam("pTipoMovimento");
  FEntrada = movimento.find('1') != String::npos;
  FSaida = movimento.find('2') != String::npos;
}

void TCancelledDocumentList::MontarSituacao() {
  const String texto = Trim(RepParam("pTipoSituacaoDocumento"));
  // The lists reach SQL only through the host's validated conditions.
  FFiltroSituacao = Nutilinclusao::FilterInterval("L.CDSITUACAO", texto, Nutilinclusao::tiExato, true, ftString);
  // The column carries the alias L because the joined CFOP table has a CODIGOESTAB too;
  // CarregarFiliais reads a single table and passes the bare name.
  FFiltroEstab = FiltroEstab("L.CODIGOESTAB");
  // An empty list is kept away from the split, since StrToInt below raises on text that is not a
  // number. It leaves the caption empty and the situation column off.
  const std::vector<String> codigos = texto.empty() ? std::vector<String>{} : Nutil::StrToStrArray(texto, ";");
  String situacao;
  for (size_t i = 0; i < codigos.size(); ++i) {
    const int codigo = StrToInt(Trim(codigos[i]));
    // Only code 2 has a plural caption: "2;4;5" becomes "Cancelados/Denegado/Inutilizado".
    situacao += codigo == 2 ? String("Cancelados") : DescricaoSituacao(codigo);
    if (i + 1 < codigos.size()) situacao += "/";
  }
  RepParam("RTipoSituacao", situacao);
  // With a single situation the caption already names it, so the column appears only from two
  // codes upwards.
  FExibirSituacaoDoc = codigos.size() > 1;
}

String TCancelledDocumentList::FiltroEstab(const String& coluna) const {
  return Nutilinclusao::FilterInterval(coluna, Trim(RepParam("pCodigoEstab")), Nutilinclusao::tiExato, true, ftInteger);
}

void TCancelledDocumentList::DoAfterSection(TObject* Sender, int Section) {
  TListing::DoAfterSection(Sender, Section);
  // The column titles follow section 1 each time it is printed. Their choice must agree with the
  // line section chosen in ImprimirDocumentos, or titles and columns would not match.
  if (Section == 1) RepPrintSection(FExibirSituacaoDoc ? kTitulosSituacao : kTitulos);
}

// The page-break flag starts false for each company and is set only after entries were printed, so
// exits begin on a new page only when entries came before them.
void TCancelledDocumentList::ImprimirEmpresa() {
  FQuebrarPagina = false;
  CarregarFiliais();
  if (FEntrada) Imprimir(curEntrada, "ENT", "Entradas", "Fornecedor");
  if (FSaida) Imprimir(curSaida, "SAI", "Saídas", "Cliente");
  FPrimeiraEmpresa = false;
}

void TCancelledDocumentList::CarregarFiliais() {
  curFilial.reset(Nutildb::ExecutarSQL(
      "select CODIGOESTAB, APELIDOESTAB, NOMEESTAB from ESTAB where CODIGOEMPRESA = :CodigoEmpresa" +
          FiltroEstab("CODIGOESTAB"),
      VarArrayOf({FCodigoEmpresa})));
  // The index is what FindKey searches when ImprimirDocumentos looks up the establishment's name.
  curFilial->SetIndexFieldNames("CODIGOESTAB");
}

// The side, ENT or SAI, completes the table and key names, and the key is renamed so both sides
// are read through the same field names. A document with two CFOPs returns two rows, each with its
// own value. The left join keeps documents whose party is not registered.
String TCancelledDocumentList::GetSqlDocumentos(const String& lado) const {
  const String chave = "CHAVELCTOFIS" + lado;
  return "select L.CODIGOESTAB, L." + chave +
         " CHAVELCTOFIS, L.CODIGOPESSOA, P.NOMEPESSOA, L.NUMERONF, L.ESPECIENF, "
         "L.SERIENF, L.SUBSERIENF, L.DATALCTOFIS, L.CDSITUACAO, C.CODIGOCFOP, C.VALORCONTABIL VALORCONTABILIMPOSTO "
         "from LCTOFIS" +
         lado + " L join LCTOFIS" + lado +
         "CFOP C on C.CODIGOEMPRESA = L.CODIGOEMPRESA and "
         "C.CODIGOESTAB = L.CODIGOESTAB and C." +
         chave + " = L." + chave +
         " left join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA where L.CODIGOEMPRESA = :CodigoEmpresa and "
         "L.DATALCTOFIS between :pDataInicial and :pDataFinal and C.TIPOIMPOSTO = 1" +
         FFiltroSituacao + FFiltroEstab;
}

void TCancelledDocumentList::Imprimir(std::unique_ptr<TnClientDataSet>& cursor, const String& lado,
                                      const String& descricao, const String& tipoPessoa) {
  cursor.reset(Nutildb::ExecutarSQL(GetSqlDocumentos(lado), VarArrayOf({FCodigoEmpresa, FDataInicial, FDataFinal})));
  // Establishment leads in both orders because ImprimirDocumentos starts a group at each change of
  // it. Any pOrdenar other than 1, including unreadable text, orders by key.
  cursor->SetIndexFieldNames(FOrdenar == 1 ? "CODIGOESTAB;DATALCTOFIS;CHAVELCTOFIS;CODIGOCFOP"
                                           : "CODIGOESTAB;CHAVELCTOFIS;CODIGOCFOP");
  // Leaving here also leaves FQuebrarPagina untouched, so exits do not break the page after an
  // empty entries side.
  if (cursor->IsEmpty()) return;
  RepParam("RDescrMovimento", descricao);
  RepParam("RTipoPessoa", tipoPessoa);
  ImprimirDocumentos(cursor.get());
  if (lado == "ENT") FQuebrarPagina = true;
}

void TCancelledDocumentList::ImprimirDocumentos(TnClientDataSet* c) {
  if (FQuebrarPagina) RepEndOfPage(true);
  auto f = [c](const char* campo) { return c->FieldByName(campo); };
  // Starts at a value no establishment is expected to have, so the first row opens a group.
  int ultimo = -1;
  for (c->First(); !c->Eof(); c->Next()) {
    const int estab = f("CODIGOESTAB")->AsInteger();
    if (estab != ultimo) {
      if (!FPrimeiraEmpresa) linhaBranco();
      // Without a match the group line still prints, with the number and empty names.
      const bool achou = curFilial->FindKey({estab});
      RepParam("RQuebra", listings::GroupLine(estab, achou ? curFilial->FieldByName("NOMEESTAB")->AsString() : "",
                                              achou ? curFilial->FieldByName("APELIDOESTAB")->AsString() : ""));
      RepPrintSection(kQuebra);
      linhaBranco();
      ultimo = estab;
    }
    // A null name comes from the left join finding no party, and the line then shows
    // "Desconhecido" after the code.
    const TField* nome = f("NOMEPESSOA");
    RepParam("RNrLcto", f("CHAVELCTOFIS")->AsString());
    RepParam("RPessoa",
             f("CODIGOPESSOA")->AsString() + "  " + (nome->IsNull() ? String("Desconhecido") : nome->AsString()));
    RepParam("RDataLcto", DateToStr(f("DATALCTOFIS")->AsDateTime()));
    RepParam("RNumero", f("NUMERONF")->AsString());
    RepParam("REspecie", f("ESPECIENF")->AsString());
    RepParam("RSerie", f("SERIENF")->AsString());
    RepParam("RSubSerie", f("SUBSERIENF")->AsString());
    RepParam("RNatureza", Nfissfuncoes_u::FormatarCFOP(f("CODIGOCFOP")->AsInteger()));
    RepParam("RValorContabil", FormatFloat("#,##0.00", f("VALORCONTABILIMPOSTO")->AsFloat()));
    // A code without a caption shows nothing rather than the line before's.
    RepParam("RSituacaoDoc", DescricaoSituacao(StrToIntDef(Trim(f("CDSITUACAO")->AsString()), 0)));
    RepPrintSection(FExibirSituacaoDoc ? kLinhaSituacao : kLinha);
  }
  // The rows are dropped once printed; the next company replaces the cursor with a new query
  // result.
  c->EmptyDataSet();
}

// Uses the group section with an empty caption and leaves RQuebra empty, so a group's caption must
// be set after this call.
void TCancelledDocumentList::linhaBranco() {
  RepParam("RQuebra", "");
  RepPrintSection(kQuebra);
}

FISREP_REPORT_CLASS(TCancelledDocumentList)
