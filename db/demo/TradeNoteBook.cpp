// The trade-note book of the headquarters (1/1): the book set-ups of the issued notes (book type 17) and of the
// received ones (type 15), and a few notes of its own from January to March with observations, instalments paid,
// paid after March, open and one cancelled, beside the notes the trade-note part writes.
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"

namespace fisdb::demo {

namespace {

struct Parcela {
  int Dias;  // due this many days after the issue
  Cents Valor;
  int Pago;  // paid this many days after the issue; 0 open
  const char* Situacao;
};

struct Nota {
  bool Saida;
  int64_t Chave;
  int Numero;
  const char* Serie;
  int Pessoa;
  TDateTime Data;
  const char* Observacao;
  std::vector<Parcela> Parcelas;
};

}  // namespace

void TradeNoteBook(TnDMConexao& conn, int /*scale*/) {
  Inserter book(conn, "CONTROLELIVRO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "ANEXO", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                 "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  book.Add({1, 1, 17, 0, "0", 0, 300, "Folha", 1, 1});
  book.Add({1, 1, 15, 0, "0", 0, 300, "Folha", 1, 1});

  const Nota notas[] = {
      {true,
       5000001,
       990001,
       "U",
       3,
       Day(2026, 1, 12),
       "Pedido 4471",
       {{30, 120000, 28, nullptr}, {60, 120000, 61, nullptr}, {90, 120000, 0, nullptr}}},
      {true, 5000002, 990002, nullptr, 5, Day(2026, 2, 9), "Cancelada a pedido do cliente", {{30, 85050, 5, "3"}}},
      {true, 5000003, 990003, "U", 8, Day(2026, 2, 20), nullptr, {{30, 43075, 30, nullptr}, {60, 43075, 0, nullptr}}},
      {true, 5000004, 990004, nullptr, 3, Day(2026, 3, 17), "Entrega parcial", {{15, 210000, 50, nullptr}}},
      {false, 5000101, 990101, "A", 12, Day(2026, 1, 20), "Compra de estoque", {{30, 315000, 30, nullptr}}},
      {false, 5000102, 990102, nullptr, 14, Day(2026, 3, 4), nullptr, {{45, 98000, 0, nullptr}}},
  };
  for (const char* lado : {"SAI", "ENT"}) {
    Inserter nota(conn, String("DUPLICATA") + lado,
                  {"CODIGOEMPRESA", String("CHAVEDUPLICATA") + lado, "CODIGOESTAB", String("NUMERODUPLICATA") + lado,
                   "SERIEDUPLICATA", "CODIGOPESSOA", "DATALCTOFIS", "INDTITULO", "VALORDUPLICATA", "OBSERVDUPLICATA"});
    Inserter parcela(conn, String("DUPLICATA") + lado + "PARCELA",
                     {"CODIGOEMPRESA", String("CHAVEDUPLICATA") + lado, "NUMEROPARCELA", "CODIGOESTAB",
                      String("NUMERODUPLICATA") + lado, "DATAVENCIMENTO", "VALORPARCELA", "SITUACAO"});
    Inserter pgto(conn, String("DUPLICATA") + lado + "PGTO",
                  {"CODIGOEMPRESA", String("CHAVEDUPLICATA") + lado, "NUMEROPARCELA", "SEQ", "CODIGOESTAB",
                   String("NUMERODUPLICATA") + lado, "DATAPGTO", "VALORPAGO"});
    for (const Nota& n : notas) {
      if (n.Saida != (String(lado) == "SAI")) continue;
      Cents total = 0;
      for (const Parcela& p : n.Parcelas) total += p.Valor;
      nota.Add({1, n.Chave, 1, n.Numero, n.Serie ? Variant(n.Serie) : Null, n.Pessoa, n.Data, "00", Money(total),
                n.Observacao ? Variant(n.Observacao) : Null});
      int i = 0;
      for (const Parcela& p : n.Parcelas) {
        ++i;
        parcela.Add({1, n.Chave, i, 1, n.Numero, TDateTime(n.Data.Value + p.Dias), Money(p.Valor),
                     p.Situacao ? Variant(p.Situacao) : Null});
        if (p.Pago) pgto.Add({1, n.Chave, i, 1, 1, n.Numero, TDateTime(n.Data.Value + p.Pago), Money(p.Valor)});
      }
    }
  }
}

}  // namespace fisdb::demo
