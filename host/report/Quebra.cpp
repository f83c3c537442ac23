// The group-break object: headings where a group's key (or an outer one) changes, totals where it is about to.
#include "host/report/Quebra.h"

#include <algorithm>

#include "host/data/ClientDataSet.h"

TnQuebra::TnQuebra(TnClientDataSet* dados) : FDados(dados) {}

void TnQuebra::AddTotalizador(TField* campo) {
  FTotalizadores.push_back(campo);
  for (Grupo& g : FGrupos) g.Totais.assign(FTotalizadores.size(), 0.0);
}

void TnQuebra::AddQuebra(const String& titulo, TField* chave, std::function<String()> descricao,
                         std::function<void()> imprimir, int, bool) {
  Grupo g;
  g.Titulo = titulo;
  g.Chave = chave;
  g.Descricao = std::move(descricao);
  g.Imprimir = std::move(imprimir);
  g.Totais.assign(FTotalizadores.size(), 0.0);
  FGrupos.push_back(std::move(g));
}

void TnQuebra::SetFieldQuebraPagina(TField* chave) {
  for (Grupo& g : FGrupos)
    if (g.Chave == chave) g.QuebraPagina = true;
}

void TnQuebra::IniciarBloco() {
  bool mudou = false;
  for (size_t i = 0; i < FGrupos.size(); ++i) {
    Grupo& g = FGrupos[i];
    // A group starts when it was closed, its key changed, or an outer group started.
    mudou = mudou || !g.Aberto || !(g.Chave->AsVariant() == g.Valor);
    if (!mudou) continue;
    g.Aberto = true;
    g.Valor = g.Chave->AsVariant();
    g.Totais.assign(FTotalizadores.size(), 0.0);
    FNivel = static_cast<int>(i);
    if (g.Imprimir) {
      g.Imprimir();
      continue;
    }
    if (OnImprimirQuebra) OnImprimirQuebra(g.Titulo + " " + (g.Descricao ? g.Descricao() : g.Chave->AsString()));
    if (g.Descricao && OnCabecalho) OnCabecalho(g.Descricao());
  }
}

void TnQuebra::FinalizarBloco() {
  for (Grupo& g : FGrupos)
    for (size_t t = 0; t < FTotalizadores.size(); ++t) g.Totais[t] += FTotalizadores[t]->AsFloat();
  // The outermost group whose key the next row changes; all groups end at the last row.
  const int64_t aqui = FDados->Bookmark();
  FDados->Next();
  size_t primeiro = FGrupos.size();
  if (FDados->Eof()) {
    primeiro = 0;
  } else {
    for (size_t i = 0; i < FGrupos.size(); ++i)
      if (!(FGrupos[i].Chave->AsVariant() == FGrupos[i].Valor)) {
        primeiro = i;
        break;
      }
  }
  FDados->GotoBookmark(aqui);
  for (size_t i = FGrupos.size(); i-- > primeiro;) {
    Grupo& g = FGrupos[i];
    g.Aberto = false;
    FNivel = static_cast<int>(i);
    if (OnTotal) OnTotal(g.Titulo, g.QuebraPagina, g.Totais);
    if (OnImprimirTotal) OnImprimirTotal(g.Titulo, g.QuebraPagina, g.Totais);
    std::fill(g.Totais.begin(), g.Totais.end(), 0.0);
  }
}
