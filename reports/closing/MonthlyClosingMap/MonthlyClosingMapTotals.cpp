// The month's totals by nature of operation (ICMS, ISSQN, IPI and ICMS tax substitution, entries then exits), the
// services other blocks print through (tax descriptions, IPI sub-periods, the IPI statement per sub-period) and the
// other operations and complementary operations of a range of operation codes.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

// One pass of the totals by nature: the option it needs, the tax it lists and its captions.
struct Passo {
  // Key looked up in cdsOpcaoTributaria. ICMS and tax substitution share option 1, so they print
  // or stay out together.
  int Opcao;
  // Name of the module parameter that is set to 1 during this pass and to 0 during the others.
  const char* Listar;
  const char* Titulo;
  const char* Base;
  const char* Valor;
  const char* Isentas;
  const char* Outras;
  bool SubstTrib;  // lines of the tax-substitution operations, printed without exempt and other amounts
};

// The order here is the print order. A new pass needs a parameter name of its own, because every
// pass also resets the parameters of all the other entries.
const Passo kPassos[] = {
    {1, "pListarICMS", "TOTAIS ICMS POR NATUREZA", "Base ICMS", "Valor ICMS", "Isentas ICMS", "Outras ICMS", false},
    {2, "pListarISS", "TOTAIS ISSQN POR NATUREZA", "Base ISSQN", "Valor ISSQN", "Isentas ISSQN", "Outras ISSQN", false},
    {10, "pListarIPI", "TOTAIS IPI POR NATUREZA", "Base IPI", "Valor IPI", "Isentas IPI", "Outras IPI", false},
    {1, "pListarSubTribut", "TOTAIS SUBSTITUIÇÃO TRIBUTÁRIA POR NATUREZA", "Base ST", "Valor ST", "", "", true},
};

// The tax-substitution operations: their codes run from 11396 to 11421.
constexpr int kSubstTribInicial = 11396, kSubstTribFinal = 11421;

}  // namespace

// One module serves every pass: it is run again with new parameters, its result is put in order by
// side and CFOP, and each side prints as heading, lines and subtotal.
void TMonthlyClosingMap::ImprimirTotaisPorNatureza() {
  if (!FImprimirTotalNatureza) return;
  for (const Passo& passo : kPassos) {
    // Without the options cursor no pass runs; a missing option skips just its own pass.
    if (!cdsOpcaoTributaria || !cdsOpcaoTributaria->FindKey({passo.Opcao})) continue;
    if (!FDMTotalNatureza) {
      std::unique_ptr<TnDMPowerParam> m = CriarModulo("TnFisDPListarLctoFisTotal");
      // The module moves from the base pointer to the typed member: reset takes the cast pointer,
      // then release makes the local pointer let go, so there is one owner and no double delete.
      FDMTotalNatureza.reset(As<TnFisDPListarLctoFisTotal>(m.get()));
      m.release();
      TnpqPowerParam* p = FDMTotalNatureza->Params();
      // These parameters are the same for every pass and are set once, when the module is created.
      // Whatever changes with the pass, month or establishment belongs below, outside this branch.
      p->Param("pControleDados")->SetAsString("1");
      p->Param("pTipoTotal")->SetAsString("4");
      p->Param("pSaida")->SetAsInteger(1);
      p->Param("pEntrada")->SetAsInteger(1);
    }
    TnpqPowerParam* p = FDMTotalNatureza->Params();
    // Compares addresses to find the current entry. In the ISSQN pass pListarISS gets 1 and the
    // other three get 0, which also clears the flag left by the ICMS pass.
    for (const Passo& outro : kPassos) p->Param(outro.Listar)->SetAsInteger(&outro == &passo ? 1 : 0);
    p->Param("pDataInicial")->SetAsDate(FDataInicial);
    p->Param("pDataFinal")->SetAsDate(FDataFinal);
    p->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetAsString(IntToStr(FCodigoEstab));
    FDMTotalNatureza->Executar();

    TnClientDataSet* total = FDMTotalNatureza->cdsTotal();
    if (passo.SubstTrib) {
      // Both limits are included, so codes 11396 and 11421 are listed.
      total->SetFilter("CodigoOperacaoFis >= " + IntToStr(kSubstTribInicial) +
                       " and CodigoOperacaoFis <= " + IntToStr(kSubstTribFinal));
      total->SetFiltered(true);
    } else {
      // Turned off explicitly, so a filter left by the substitution pass of an earlier call cannot
      // hide rows here.
      total->SetFiltered(false);
      total->SetFilter("");
    }
    // Tested after the filter is set, so a substitution pass whose rows all lie outside the code
    // range prints no title.
    if (total->IsEmpty()) continue;
    TnClientDataSet* cfop = FDMTotalNatureza->cdsCFOP();
    // The FindKey calls further down search by this index.
    cfop->SetIndexFieldNames("CODIGOCFOP");
    // The loops below rely on this order: each side's rows must be contiguous or a side would
    // print several subtotals. CompletarCFOP puts the index back, so completed codes take their
    // final place: 1102 becomes 1102000 and comes after 1101001, not before it.
    total->SetIndexFieldNames("ORIGEM;CODIGOCFOP");
    CompletarCFOP(total);
    // The passes share these labels, so each pass sets all of them; the empty captions of the
    // substitution pass also wipe what the IPI pass left.
    Rep()->SetObjCaption("Etiqueta110", "Vlr Contábil");
    Rep()->SetObjCaption("etqBase", passo.Base);
    Rep()->SetObjCaption("etqValor", passo.Valor);
    Rep()->SetObjCaption("etqIsentas", passo.Isentas);
    Rep()->SetObjCaption("etqOutras", passo.Outras);
    RepParam("RSubTitulo", passo.Titulo);
    // Must be set before the first possible page break, since the header of a new page repeats the
    // title and this heading.
    FDetalheCabecalho = 30;

    TField* origem = total->FieldByName("ORIGEM");
    TField* codigo = total->FieldByName("CODIGOCFOP");
    // The order matters: it matches the order in which the TRecTotalMapa of each line is filled
    // below.
    TField* montantes[] = {total->FieldByName("VALORCONTABIL"), total->FieldByName("BASEIMPOSTO"),
                           total->FieldByName("VALORIMPOSTO"), total->FieldByName("ISENTASIMPOSTO"),
                           total->FieldByName("OUTRASIMPOSTO")};
    TField* descricao = cfop->FieldByName("DESCRCFOP");
    auto linha = [&](const String& texto, const TRecTotalMapa& t) {
      if (passo.SubstTrib)
        ImprimirLinhaTotaisBase(texto, 31, t);
      else
        ImprimirLinhaTotais(texto, 31, t);
    };
    // The title goes only above the first side that prints; the second side gets just the column
    // heading.
    bool primeira = true;
    total->First();
    while (!total->Eof()) {
      const String lado = origem->AsString();
      // Declared inside the loop so that entries and exits each start from zero.
      TRecTotalMapa subtotal;
      RepParam("CTipo", lado == "A" ? "Entrada" : "Saída");
      // Title and heading must come out exactly once. With no room left, the page break prints
      // them; with a page already pending, nothing is printed here; otherwise they are printed
      // directly.
      if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection(11)) {
        RepEndOfPage(true);  // the new page's header prints the title and the heading
      } else if (!PaginaPendente()) {
        if (primeira) RepPrintSection(10);
        RepPrintSection(30);
      }
      primeira = false;
      // Moves the same cursor as the outer loop, which therefore has no Next of its own: when this
      // loop stops, the cursor is on the first row of the other side or at the end.
      for (; !total->Eof() && origem->AsString() == lado; total->Next()) {
        const String texto = IntToStr(codigo->AsInteger());
        String rotulo;
        if (cfop->FindKey({codigo->AsInteger()})) {
          rotulo = Nfissfuncoes_u::FormatarCFOP(texto) + "  " + descricao->AsString();
        } else {
          // A code completed from four digits is described by them; any other code unknown to the list gets no
          // description (not the one of the CFOP looked up before it).
          const String quatro = Copy(texto, 1, 4);
          // For 5102000 the last three digits are zeros, so 5102 is looked up for the description.
          // An unknown 5102001 shows the formatted 5102 with no description.
          const bool completado = Length(texto) == 7 && Copy(texto, 5, 3) == "000";
          rotulo = Nfissfuncoes_u::FormatarCFOP(quatro) + "  " +
                   (completado && cfop->FindKey({StrToIntDef(quatro, 0)}) ? descricao->AsString() : String());
        }
        const TRecTotalMapa t{montantes[0]->AsFloat(), montantes[1]->AsFloat(), montantes[2]->AsFloat(),
                              montantes[3]->AsFloat(), montantes[4]->AsFloat()};
        linha(rotulo, t);
        SomarTotal(subtotal, t);
      }
      ImprimirTituloVazio();
      linha("Total das " + String(lado == "A" ? "Entradas" : "Saídas") + " do Período de " + DateToStr(FDataInicial) +
                " a " + DateToStr(FDataFinal),
            subtotal);
      // Leaves a gap between the total of the entries and the heading of the exits.
      if (lado == "A") ImprimirTituloVazio();
    }
    ImprimirLinhaSeparadora(false);
  }
}

void TMonthlyClosingMap::CompletarCFOP(TnClientDataSet* cursor) {
  // The caller's index is saved here and put back by the destructor, so it returns on every way
  // out, exceptions included.
  const String indice = cursor->GetIndexFieldNames();
  struct Restaurar {
    TnClientDataSet* c;
    String i;
    ~Restaurar() { c->SetIndexFieldNames(i); }
  } restaurar{cursor, indice};
  // CODIGOCFOP can be part of the active index. Changing it while the rows are sorted by it would
  // move the current row, and Next could then skip rows or meet them twice.
  cursor->SetIndexFieldNames("");
  TField* codigo = cursor->FieldByName("CODIGOCFOP");
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    const String texto = IntToStr(codigo->AsInteger());
    // Only four-digit codes are completed: 5102 becomes 5102000. Seven-digit codes stay as they
    // are, so a second call changes nothing.
    if (Length(texto) != 4) continue;
    cursor->Edit();
    codigo->SetAsInteger(StrToInt(texto + "000"));
    cursor->Post();
  }
}

String TMonthlyClosingMap::DescricaoImposto(int codigo, int variacao) {
  // The whole tax table is read on first use and kept, so later calls are plain index searches.
  if (!curImposto) {
    curImposto.reset(
        Nutildb::ExecutarSQL("select I.CODIGOIMPOSTO ,I.VARIACAOIMPOSTO ,I.DESCRIMPOSTO from IMPOSTO I ", Null));
    curImposto->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO");
  }
  // An unknown pair gives an empty string; tax 3, variation 1 gives "3/1  ISSQN" when that is its
  // description.
  if (!curImposto->FindKey({codigo, variacao})) return "";
  return IntToStr(codigo) + "/" + IntToStr(variacao) + "  " + curImposto->FieldByName("DESCRIMPOSTO")->AsString();
}

String TMonthlyClosingMap::DescricaoPeriodoIPI(TDateTime dataInicial, TDateTime dataFinal) {
  // The result is more than a caption: ImprimirIPIPorPeriodo uses it as the name of the field that
  // holds the sub-period's amounts.
  return Nfissfuncoes_u::NomeFieldPeriodoIPI(dataInicial, dataFinal);
}

void TMonthlyClosingMap::ImprimirIPIPorPeriodo(TnClientDataSet* cursor) {
  FDetalheCabecalho = 12;
  // Values are in the order of the query's parameters, 10 being the tax type. Only the final date
  // is compared with the month, so a sub-period that starts in December and ends on 10 January
  // belongs to January.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, 10, FDataInicial, FDataFinal});
  if (curPeriodoIPI) {
    Nutildb::RefreshSQL(curPeriodoIPI.get(), valores, true);
  } else {
    curPeriodoIPI.reset(Nutildb::ExecutarSQL(
        "select DATAINICIAL ,DATAFINAL from PERIODOAPURADOFIS where CODIGOEMPRESA = :pCodigoEmpresa and "
        "CODIGOESTAB = :pCodigoEstab and TIPOIMPOSTO = :pTipoImpostos and DATAFINAL between :pDataInicial and "
        ":pDataFinal ",
        valores));
  }
  TField* seq = cursor->FieldByName("SEQ");
  TField* descricao = cursor->FieldByName("DESCRICAO");
  for (curPeriodoIPI->First(); !curPeriodoIPI->Eof(); curPeriodoIPI->Next()) {
    const String coluna = DescricaoPeriodoIPI(curPeriodoIPI->FieldByName("DATAINICIAL")->AsDateTime(),
                                              curPeriodoIPI->FieldByName("DATAFINAL")->AsDateTime());
    // The cursor needs one column for each assessed sub-period, named as DescricaoPeriodoIPI names
    // it.
    TField* valor = cursor->FieldByName(coluna);
    // Title and heading wait for the first line that prints, so a sub-period without lines gets no
    // title.
    bool iniciado = false;
    auto imprimir = [&](const String& texto, double v) {
      if (!iniciado) {
        // Cleared for each sub-period, so that every one opens a block under its own title.
        FCabecalhoImpresso = false;
        RepParam("RTexto", "Descrição");
        if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection(11)) RepEndOfPage(true);
        RepParam("RSubTitulo", "DEMONSTRATIVO - IPI - " + coluna);
        IniciarBloco();
        iniciado = true;
      }
      ImprimirLinhaValor(texto, v, true);
    };
    cursor->First();
    while (!cursor->Eof()) {
      // A heading prints only when a numbered row follows directly. Of two headings in a row the
      // second one prints, and a heading at the end is dropped.
      if (seq->IsNull()) {
        const String cabecalho = descricao->AsString();
        cursor->Next();
        if (!cursor->Eof() && !seq->IsNull()) imprimir(cabecalho, 0);
        // The cursor already stands on the row after the heading; another Next would lose that
        // row.
        continue;
      }
      // Zero and negative amounts are left out, though the heading above them may already have
      // printed.
      if (valor->AsFloat() > 0) imprimir(seq->AsString() + "  " + descricao->AsString(), valor->AsFloat());
      cursor->Next();
    }
    FinalizarBloco();
  }
}

// --- Other operations and complementary operations ---

void TMonthlyClosingMap::AbrirOutrasOperacoes(int codInicial, int codFinal, std::unique_ptr<TnClientDataSet>& cursor,
                                              const String& tabela, const String& colunasExtras) {
  // The values follow the order of the query's parameters, for the refresh as well as for the
  // first opening.
  const Variant valores = VarArrayOf({codInicial, codFinal, FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  // An open cursor is only refreshed with new values; table and extra columns count at the first
  // opening alone. A block that reads another table must therefore pass a cursor of its own.
  if (cursor) {
    Nutildb::RefreshSQL(cursor.get(), valores, true);
    return;
  }
  // Table and extra columns are the calling block's constants.
  cursor.reset(Nutildb::ExecutarSQL(
      Format("select O.CODIGOOPERACAOFIS ,O.VALOROUTRAOPERACAOFIS ,O.OBSERVOUTRAOPERACAOFIS %s from %s O where "
             "O.CODIGOOPERACAOFIS between :pCodInicial and :pCodFinal and O.CODIGOEMPRESA = :pCodigoEmpresa and "
             "O.CODIGOESTAB = :pCodigoEstab and O.DATALCTOFIS between :pDataInicial and :pDataFinal ",
             {colunasExtras.empty() ? String() : ", " + colunasExtras,
              tabela.empty() ? String("OUTRAOPERACAOFIS") : tabela}),
      valores));
  cursor->SetIndexFieldNames("CODIGOOPERACAOFIS");
  // These positions are shared by all cursors opened here. That works because the three columns
  // come first in the select and the extra ones are added after them; keep that order.
  ixOO_CodigoOperacaoFis = cursor->FieldByName("CODIGOOPERACAOFIS")->Index();
  ixOO_ValorOutraOperacaoFis = cursor->FieldByName("VALOROUTRAOPERACAOFIS")->Index();
  ixOO_ObservOutraOperacaoFis = cursor->FieldByName("OBSERVOUTRAOPERACAOFIS")->Index();
}

void TMonthlyClosingMap::AbrirOperacoesComplementares(int codInicial, int codFinal) {
  const Variant valores = VarArrayOf({codInicial, codFinal, FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  // Codes, establishment and period are all parameters, so one cursor serves every range, and each
  // call replaces the rows of the call before.
  if (curComplementar) {
    Nutildb::RefreshSQL(curComplementar.get(), valores, true);
    return;
  }
  // Entries and exits are summed separately and joined without merging: a code with 10 in entries
  // and 5 in exits gives two rows, not one of 15.
  curComplementar.reset(Nutildb::ExecutarSQL(
      " select C.CODIGOOPERACAOFIS ,cast(sum(C.VALORCOMPL) as numeric(14,2)) as VALORTOTAL from LCTOFISENTCOMPL C "
      "where C.CODIGOOPERACAOFIS between :pCodInicial and :pCodFinal and C.CODIGOEMPRESA = :pCodigoEmpresa and "
      "C.CODIGOESTAB = :pCodigoEstab and C.DATALCTOFIS between :pDataInicial and :pDataFinal group by "
      "C.CODIGOOPERACAOFIS union all select C.CODIGOOPERACAOFIS ,cast(sum(C.VALORCOMPL) as numeric(14,2)) as "
      "VALORTOTAL from LCTOFISSAICOMPL C where C.CODIGOOPERACAOFIS between :pCodInicial and :pCodFinal and "
      "C.CODIGOEMPRESA = :pCodigoEmpresa and C.CODIGOESTAB = :pCodigoEstab and C.DATALCTOFIS between :pDataInicial "
      "and :pDataFinal group by C.CODIGOOPERACAOFIS ",
      valores));
  curComplementar->SetIndexFieldNames("CODIGOOPERACAOFIS");
  ixCpl_CodigoOperacaoFis = curComplementar->FieldByName("CODIGOOPERACAOFIS")->Index();
  ixCpl_ValorTotal = curComplementar->FieldByName("VALORTOTAL")->Index();
}

String TMonthlyClosingMap::DescricaoOperacao(int codigo, const String& texto, bool comCodigo) {
  // The code is padded to five digits, so 904 becomes "00904" followed by two spaces.
  const String prefixo = comCodigo ? FormatFloat("00000", codigo) + "  " : String();
  // A text of the entry itself wins over the table's description; one made only of spaces counts
  // as missing.
  if (!Trim(texto).empty()) return prefixo + texto;
  if (!curOperacaoFis) {
    curOperacaoFis.reset(Nutildb::ExecutarSQL("select CODIGOOPERACAOFIS ,DESCROPERACAOFIS from OPERACAOFIS ", Null));
    curOperacaoFis->SetIndexFieldNames("CODIGOOPERACAOFIS");
  }
  // An unknown code without text gives an empty string, without even the code prefix.
  if (!curOperacaoFis->FindKey({codigo})) return "";
  return prefixo + curOperacaoFis->FieldByName("DESCROPERACAOFIS")->AsString();
}

void TMonthlyClosingMap::ImprimirOutrasOperacoes(int codInicial, int codFinal, std::unique_ptr<TnClientDataSet>& cursor,
                                                 const String& tabela, const String& colunasExtras) {
  AbrirOutrasOperacoes(codInicial, codFinal, cursor, tabela, colunasExtras);
  // Leaves before any heading state is touched, so an empty range has no effect on the block being
  // printed.
  if (cursor->IsEmpty()) return;
  FDetalheCabecalho = 12;
  RepParam("RTexto", "Outras Operações");
  // Inside a block already under way, the operations follow after a blank line with their own
  // column heading; otherwise they open the block, under the RSubTitulo the caller has set.
  if (FCabecalhoImpresso) {
    ImprimirTituloVazio();
    ImprimirCabecalhoColunas(12);
  } else {
    IniciarBloco();
  }
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    const int codigo = cursor->Fields(ixOO_CodigoOperacaoFis)->AsInteger();
    // Left out by its code alone, whatever the table, text or amount.
    if (codigo == 904) continue;
    ImprimirLinhaValor(DescricaoOperacao(codigo, cursor->Fields(ixOO_ObservOutraOperacaoFis)->AsString(), true),
                       cursor->Fields(ixOO_ValorOutraOperacaoFis)->AsFloat(), true);
  }
}

void TMonthlyClosingMap::ImprimirOperacoesComplementares(int codInicial, int codFinal) {
  AbrirOperacoesComplementares(codInicial, codFinal);
  // Created before the filter is set, so its scope also covers the early return below.
  FiltroDesligado desligar{curComplementar.get()};
  // Applies to each row of the union, so an entries sum and an exits sum of the same code are
  // tested one by one.
  curComplementar->SetFilter("VALORTOTAL > 0");
  curComplementar->SetFiltered(true);
  if (curComplementar->IsEmpty()) return;
  // No block is opened here, unlike in ImprimirOutrasOperacoes; the lines continue whatever the
  // caller has started.
  ImprimirTituloVazio();
  RepParam("RTexto", "Operações Complementares");
  ImprimirCabecalhoColunas(12);
  // With an empty text and no code asked for, each line shows just the description from
  // OPERACAOFIS.
  for (curComplementar->First(); !curComplementar->Eof(); curComplementar->Next())
    ImprimirLinhaValor(DescricaoOperacao(curComplementar->Fields(ixCpl_CodigoOperacaoFis)->AsInteger(), "", false),
                       curComplementar->Fields(ixCpl_ValorTotal)->AsFloat(), true);
}
