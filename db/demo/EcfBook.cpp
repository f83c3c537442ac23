// The ECF exit check book: the Z reductions of the two fiscal printers of the Vila Mariana delicatessen (4/1), which
// keeps them as SPED records, on every day but Sundays and a few others from January to March, at the ICMS rates of
// 18% and 7% and, on some days, a service at the ISSQN rate of 5%, with the printers' counters and grand totals; the
// book set-ups of type 7 of the delicatessen and of the Campinas store (2/2, whose printers the conference part
// writes) and an observation of the delicatessen's book.
#include <map>

#include "db/Database.h"
#include "db/DemoKit.h"

namespace fisdb::demo {

void EcfBook(TnDMConexao& conn, int /*scale*/) {
  Inserter book(conn, "CONTROLELIVRO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "ANEXO", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                 "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  book.Add({4, 1, 7, 0, "0", 0, 200, "Folha", 1, 1});
  book.Add({2, 2, 7, 0, "0", 0, 200, "Folha", 1, 1});
  Inserter obs(conn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});
  obs.Add({4, 1, 7, 1, Day(2026, 1, 1), Day(2026, 12, 31),
           "A impressora fiscal 02 esteve em manutenção de 09/02/2026 a 11/02/2026; as vendas desses dias foram "
           "registradas na impressora 01."});

  Inserter impressora(
      conn, "IMPRESSORAFISCAL",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOIMPRESSORAFISCAL", "DESCRIMPRESSORAFISCAL", "NUMEROSERIE"});
  impressora.Add({4, 1, "1", "Caixa 01 - balcão", "DR0514BR000000311520"});
  impressora.Add({4, 1, "2", "Caixa 02 - empório", "DR0514BR000000311877"});
  Inserter z(conn, "LCTOFISSAIREDUCAOZ",
             {"CODIGOEMPRESA",
              "CODIGOREDUCAOZ",
              "CODIGOESTAB",
              "DATALCTOFIS",
              "CODIGOIMPRESSORAFISCAL",
              "NUMEROREDUCAO",
              "CONTADORREINICIOOPERACAO",
              "TOTALBRUTO",
              "TOTALGERAL",
              "VALORCANCELADOICMS",
              "VALORCANCELADOISSQN",
              "VALORDESCONTOICMS",
              "VALORDESCONTOISSQN",
              "VALORISENTOICMS",
              "VALORISENTOISSQN",
              "VALORSUBTRIBUTICMS",
              "VALORSUBTRIBUTISSQN",
              "VALORNAOINCIDENCIAICMS",
              "VALORNAOINCIDENCIAISSQN",
              "VALORACRESCIMOICMS",
              "VALORACRESCIMOISSQN",
              "VENDALIQUIDA"});
  Inserter zIcms(conn, "LCTOFISSAIREDUCAOZICMS",
                 {"CODIGOEMPRESA", "CODIGOREDUCAOZ", "ALIQICMS", "BASECALCULOICMS", "VALORICMS"});
  Inserter zIss(conn, "LCTOFISSAIREDUCAOZISSQN",
                {"CODIGOEMPRESA", "CODIGOREDUCAOZ", "ALIQISSQN", "BASECALCULOISSQN", "VALORISSQN"});
  Rng rng(20260401);
  struct Caixa {
    int Crz, Cro;
    Cents Gt;
  };
  std::map<int, Caixa> caixas = {{1, {812, 2, 148'530'077}}, {2, {1530, 1, 96'204'512}}};
  int64_t codigo = 0;
  for (int mes = 1; mes <= 3; ++mes)
    for (int dia = 1; dia <= DaysInMonth(2026, mes); ++dia) {
      if (IsSunday(2026, mes, dia) || rng.Chance(8)) continue;
      for (auto& [numero, caixa] : caixas) {
        // The second printer was under repair for three days.
        if (numero == 2 && mes == 2 && dia >= 9 && dia <= 11) continue;
        const Cents cheia = rng.Int(90'000, 260'000), reduzida = rng.Int(20'000, 80'000);
        const Cents isento = rng.Int(5'000, 30'000), st = rng.Int(10'000, 45'000);
        const Cents servico = rng.Chance(30) ? rng.Int(2'000, 9'000) : 0;
        const Cents cancelado = rng.Chance(20) ? rng.Int(300, 4'000) : 0,
                    desconto = rng.Chance(35) ? rng.Int(100, 2'500) : 0;
        const Cents liquida = cheia + reduzida + isento + st + servico;
        const Cents bruto = liquida + cancelado + desconto;
        caixa.Gt += bruto;
        ++codigo;
        z.Add({4,
               codigo,
               1,
               Day(2026, mes, dia),
               IntToStr(numero),
               ++caixa.Crz,
               caixa.Cro,
               Money(bruto),
               Money(caixa.Gt),
               Money(cancelado),
               0.0,
               Money(desconto),
               0.0,
               Money(isento),
               0.0,
               Money(st),
               0.0,
               0.0,
               0.0,
               0.0,
               0.0,
               Money(liquida)});
        zIcms.Add({4, codigo, 18.0, Money(cheia), Money(PercentOf(cheia, 18))});
        zIcms.Add({4, codigo, 7.0, Money(reduzida), Money(PercentOf(reduzida, 7))});
        if (servico) zIss.Add({4, codigo, 5.0, Money(servico), Money(PercentOf(servico, 5))});
      }
    }
}

}  // namespace fisdb::demo
