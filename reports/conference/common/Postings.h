// What the accounting conferences share: the origin key of a posting decoded into its origin type, document key
// and number, the tax caption of a tax posting, the existence mark of a line and the company totals block.
#pragma once

#include "host/report/BaseDll.h"

namespace conference {

// An origin key (CHAVEORIGEM): "ME", "RE" or "MS" and the fiscal entry's key in 10 digits; "DR" with the note's
// key (10 digits) and instalment (2), "DP" with the party (6), the note's key and the instalment; "MOV" and a type
// for movement without a document. In conference mode the generator appends a four-digit number.
struct OrigemDecodificada {
  String Tipo;       // the origin type: characters 4 and 5 of a "MOV" key, else the first two
  String Documento;  // the document key: empty for a "MOV" key
  String Numero;     // the last four characters read as a number
};
OrigemDecodificada DecodificarOrigem(const String& chave, bool conferencia);
// A text read as a decimal number and written back in its shortest form ("0012" -> "12"); "0" when it is none.
String LerNumero(const String& text);

// The tax of a tax posting from characters 4 and 5 of its origin key: 1 "ICMS", 2 "ISS", 10 "IPI", 11 "FunRural",
// 13 the caption given (the two tax conferences write it differently), 30 "SIMPLES Fed", 32 "Lucro Real", 33
// "Super SIMPLES", 34 "LALUR" when lalur, 39 "LP(PIS/COFINS)", 40 "LP(IRPJ/CSLL)"; "" for any other.
String GetDescrImposto(const String& chave, const String& substTrib, bool lalur);

// The existence mark of a line: in conference mode the number the generator left in the key, else "Sim" when the
// posting is in the accounting and "Não" when it is not.
String MarcaExistencia(bool conferencia, const String& numero, bool existe);

// The counters of a company, from one company's totals to the next.
struct TotaisEmpresa {
  int Linhas = 0, Debitos = 0, Creditos = 0, Informar = 0;
  double ValorDeb = 0, ValorCred = 0;
  bool Impresso = false;
  // A line: its debit and credit side (either may be absent), sums rounded after every addition.
  void Somar(bool debito, bool credito, double valor, bool informar);
};
// The block: "Total da Empresa: 0001 NOME" (section 10), the heading (11), the counts and sums (12); withMarked
// also writes the marked postings ("R4") and the signed difference ("R7").
void ImprimirTotaisEmpresa(TnrwBaseDll& report, const TotaisEmpresa& t, int empresa, const String& nome,
                           bool withMarked);

}  // namespace conference
