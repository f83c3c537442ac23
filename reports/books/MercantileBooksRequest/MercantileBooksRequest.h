// The request a company addresses to its registration body (Junta Comercial, Cartório or OAB) for the
// authentication of its fiscal books: per establishment, the request sentence, the books and sheets presented per
// book type (counted from the periods the book numbering recorded), the fee in figures and in words, and the
// accountant in charge with place and date. Reads only.
#pragma once

#include <cstdint>

#include "host/report/BaseDll.h"

class TMercantileBooksRequest : public TnrwBaseDll {
 public:
  explicit TMercantileBooksRequest(TnrwReport* rep) : TnrwBaseDll(rep) {}
  static String Versao() { return "[versao: 1.1.32.0]"; }
  void ImprimirInterno() override;

  // The books and sheets one book type's periods took (bi/pi first book and page, bf/pf last), walked in order of
  // first book: a period that starts in
  // the book the previous one ended in adds its pages only; every other book it reaches counts once, the first
  // with the sheets from its first page to the sheet limit, the last with its pages up to the last page, those in
  // between whole.
  struct Contagem {
    int64_t Livros = 0;
    int64_t Folhas = 0;
    int64_t UltimoLivro = 0;
    void Periodo(int64_t bi, int64_t pi, int64_t bf, int64_t pf, int64_t limite) {
      if (bi == UltimoLivro) {
        if (bf == bi) {
          Folhas += pf - pi;
        } else {
          for (int64_t k = 0; k <= bf - bi; ++k) {
            Folhas += k == 0 ? limite - pi : k == bf - bi ? pf : limite;
            if (k > 0) ++Livros;
          }
        }
      } else if (bf == bi) {
        ++Livros;
        Folhas += pf - pi;
      } else {
        for (int64_t b = bi; b <= bf; ++b) {
          Folhas += b == bi ? limite - pi : b == bf ? pf : limite;
          ++Livros;
        }
      }
      UltimoLivro = bf;
    }
  };
};
