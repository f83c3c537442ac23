// The trade notes of the demo office, for the party ledger and the trade-note listings: notes for most exits and a
// part of the entries of January to June, in 1 to 4 instalments a month apart, paid in full, in part, late (with
// interest and fine) or not yet, some with a discount; a note of December for a part of January's customers and
// suppliers (the balances before the year), one instalment of zero and two credit-title types; the accounting
// postings of most payments (origin keys "DR..." and "DP..."); and the book set-up of the customers' ledger (book
// type 18) of the headquarters.
#include <algorithm>
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"

namespace fisdb::demo {

namespace {

const TDateTime kFim = Day(2026, 6, 30);

struct Lado {
  const char *Documento, *Chave, *Sufixo;
  int Chance;  // percent of the documents that get a note
};

class Notas {
 public:
  Notas(TnDMConexao& conn, const Lado& l, Inserter& lancamentos, int64_t& chaveLancamento)
      : FLado(l),
        FLancamentos(lancamentos),
        FChaveLancamento(chaveLancamento),
        FNota(conn, String("DUPLICATA") + l.Sufixo,
              {"CODIGOEMPRESA", String("CHAVEDUPLICATA") + l.Sufixo, "CODIGOESTAB",
               String("NUMERODUPLICATA") + l.Sufixo, "SERIEDUPLICATA", "CODIGOPESSOA", "DATALCTOFIS",
               String("CHAVELCTOFIS") + l.Sufixo, "INDTITULO", "VALORDUPLICATA"}),
        FParcela(conn, String("DUPLICATA") + l.Sufixo + "PARCELA",
                 {"CODIGOEMPRESA", String("CHAVEDUPLICATA") + l.Sufixo, "NUMEROPARCELA", "CODIGOESTAB",
                  String("NUMERODUPLICATA") + l.Sufixo, "DATAVENCIMENTO", "VALORPARCELA"}),
        FPgto(conn, String("DUPLICATA") + l.Sufixo + "PGTO",
              {"CODIGOEMPRESA", String("CHAVEDUPLICATA") + l.Sufixo, "NUMEROPARCELA", "SEQ", "CODIGOESTAB",
               String("NUMERODUPLICATA") + l.Sufixo, "DATAPGTO", "DATAHORALCTOFIS", "VALORPAGO", "VALORJUROS",
               "VALORMULTA", "VALORTARIFA", "VALORDESCONTO"}),
        FConn(conn) {}

  void Escrever(Rng& rng) {
    std::unique_ptr<TnClientDataSet> c(
        Nutildb::ExecutarSQL(String("select CODIGOEMPRESA, ") + FLado.Chave +
                                 ", CODIGOESTAB, NUMERONF, SERIENF, CODIGOPESSOA, DATALCTOFIS, "
                                 "VALORCONTABIL from " +
                                 FLado.Documento +
                                 " where CANCELADA = '0' and ESPECIENF <> 'CF' and VALORCONTABIL > 0 "
                                 "and DATALCTOFIS between :d1 and :d2 order by CODIGOEMPRESA, " +
                                 FLado.Chave,
                             VarArrayOf({Day(2026, 1, 1), kFim}), true, true, -1, "", &FConn));
    std::vector<std::pair<int, int>> dezembro;  // company and party of the December notes
    for (c->First(); !c->Eof(); c->Next()) {
      if (!rng.Chance(FLado.Chance)) continue;
      const int empresa = c->Fields(0)->AsInteger(), pessoa = c->Fields(5)->AsInteger();
      const Cents total = std::llround(c->Fields(7)->AsFloat() * 100);
      Nota(rng, empresa, c->Fields(2)->AsInteger(), c->Fields(3)->AsInteger(), c->Fields(4)->AsString(), pessoa,
           c->Fields(6)->AsDateTime(), c->Fields(1)->AsVariant(), total);
      if (c->Fields(6)->AsDateTime() < Day(2026, 1, 11) && rng.Chance(40) &&
          std::find(dezembro.begin(), dezembro.end(), std::pair{empresa, pessoa}) == dezembro.end())
        dezembro.emplace_back(empresa, pessoa);
    }
    // The balances carried into the year: a December note without document at the party's first establishment.
    int numero = 900000;
    for (const auto& [empresa, pessoa] : dezembro) {
      std::unique_ptr<TnClientDataSet> e(
          Nutildb::ExecutarSQL("select min(CODIGOESTAB) from ESTAB where CODIGOEMPRESA = :e", VarArrayOf({empresa}),
                               true, true, -1, "", &FConn));
      Nota(rng, empresa, e->Fields(0)->AsInteger(), ++numero, "", pessoa, Day(2025, 12, rng.Int(1, 28)), Null,
           rng.Int(300, 4000) * 100);
    }
  }

 private:
  void Nota(Rng& rng, int empresa, int estab, int numero, const String& serie, int pessoa, TDateTime data,
            const Variant& documento, Cents total) {
    const int64_t chave = ++FChave;
    FNota.Add({empresa, chave, estab, numero, TextOrNull(serie), pessoa, data, documento, rng.Chance(90) ? "00" : "01",
               Money(total)});
    const int n = rng.Int(1, 4);
    Cents resto = total;
    for (int i = 1; i <= n; ++i) {
      const Cents valor = i == n ? resto : total / n;
      resto -= valor;
      Parcela(rng, empresa, chave, i, estab, numero, pessoa, data + 30.0 * i, valor);
    }
    // One note of the office carries an instalment of zero (a rounding left on the note).
    if (!FZero && n > 1) {
      FZero = true;
      Parcela(rng, empresa, chave, n + 1, estab, numero, pessoa, data + 30.0 * (n + 1), 0);
    }
  }

  void Parcela(Rng& rng, int empresa, int64_t chave, int parcela, int estab, int numero, int pessoa,
               TDateTime vencimento, Cents valor) {
    FParcela.Add({empresa, chave, parcela, estab, numero, vencimento, Money(valor)});
    if (valor == 0) return;
    const int sorte = rng.Int(1, 100);
    if (sorte <= 12) return;  // open
    int seq = 0;
    auto pagar = [&](TDateTime quando, Cents pago, Cents desconto, Cents juros, Cents multa) {
      if (quando > kFim) return;
      FPgto.Add({empresa, chave, parcela, ++seq, estab, numero, quando, quando, Money(pago), Money(juros), Money(multa),
                 Money(rng.Chance(20) ? 350 : 0), Money(desconto)});
      // Most payments were posted to the accounts; the others are still to post.
      if (!rng.Chance(75)) return;
      const bool clientes = String(FLado.Sufixo) == "SAI";
      FLancamentos.Add({empresa, ++FChaveLancamento, estab, quando, clientes ? "1.1.1.01" : "2.1.1.01",
                        clientes ? "1.1.2.01" : "1.1.1.01", Money(pago),
                        String(clientes ? "Recebimento" : "Pagamento") + " da duplicata " + IntToStr(numero),
                        Nfissfuncoes_u::TnFisFuncoes::PegarChaveOrigemDup(
                            clientes ? "F" : "E", chave, IntToStr(parcela), seq, estab, clientes ? -1 : pessoa)});
    };
    if (sorte <= 22) {
      // In part: half now, the rest a month later.
      const Cents metade = valor / 2;
      pagar(vencimento - rng.Int(0, 3), metade, 0, 0, 0);
      pagar(vencimento + 30.0, valor - metade, 0, 0, 0);
    } else if (sorte <= 34) {
      // Late: 1% interest a month (pro rata) and a 2% fine.
      const int dias = rng.Int(5, 40);
      pagar(vencimento + dias, valor, 0, std::llround(valor * 0.01 * dias / 30.0), PercentOf(valor, 2));
    } else if (sorte <= 42) {
      // Early, with a discount.
      const Cents desconto = PercentOf(valor, rng.Int(2, 5));
      pagar(vencimento - rng.Int(5, 10), valor - desconto, desconto, 0, 0);
    } else {
      pagar(vencimento - rng.Int(0, 5), valor, 0, 0, 0);
    }
  }

  Lado FLado;
  Inserter& FLancamentos;
  int64_t& FChaveLancamento;
  Inserter FNota, FParcela, FPgto;
  TnDMConexao& FConn;
  int64_t FChave = 0;
  bool FZero = false;
};

}  // namespace

void TradeNotes(TnDMConexao& conn, int /*scale*/) {
  Inserter titulo(conn, "DUPLICATAINDTITULO", {"INDTITULO", "DESCRICAO"});
  titulo.Add({"00", "Duplicata mercantil"});
  titulo.Add({"01", "Nota promissória"});
  Rng rng(20261217);
  Inserter lancamentos(conn, "LCTOCTB",
                       {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "DATALCTOCTB", "CONTACTBDEBITO",
                        "CONTACTBCREDITO", "VALORLCTOCTB", "HISTORICO", "CHAVEORIGEM"});
  int64_t chaveLancamento = 0;
  Notas(conn, {"LCTOFISSAI", "CHAVELCTOFISSAI", "SAI", 80}, lancamentos, chaveLancamento).Escrever(rng);
  Notas(conn, {"LCTOFISENT", "CHAVELCTOFISENT", "ENT", 35}, lancamentos, chaveLancamento).Escrever(rng);
  // The customers' ledger of the headquarters: 200 sheets a book, every page numbered.
  Inserter book(conn, "CONTROLELIVRO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "ANEXO", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                 "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  book.Add({1, 1, 18, 0, "0", 0, 200, "Folha", 1, 1});
}

}  // namespace fisdb::demo
