#pragma once
// What the numbering and printer settings screen reads and writes of the database: the points of
// sale of the active own company, the numbering rows of one of them, their note and auto-increment
// flag, and the point of sale's paper type and numbering switches.

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

struct TRPtoVtaNumeradores {
    int IdPtoVta = 0;
    qint64 IdEntidad = 0;
    int IdPtoVtaClase = 0;
    QString NroPtoVta;
    QString Descripcion;
    QString NroYDesc;
    int TipoPapel = 0;
    bool MismoNroFactNDebNCre = false;
    bool RemitoEmiteGuiaT = false;
};

struct TRNumeradorPtoVta {
    int Tipo = 0;
    qint64 ProximoNro = 0;
    int Copias = 0;
    QString Nota;
    bool EsAutoIncremental = false;
};

// Not deleted, of the active own company, by number.
QList<TRPtoVtaNumeradores> GetPuntosDeVentaNumeradores();
// The numbering rows of the point of sale by type.
QMap<int, TRNumeradorPtoVta> GetNumeradoresPtoVta(int idPtoVta);
bool SetNotaNumerador(int idPtoVta, int tipo, const QString& nota);
bool SetAutoIncrementalNumerador(int idPtoVta, int tipo, bool valor);
// Writes the paper type and the two numbering switches of the point of sale.
bool GrabarPtoVtaNumeradores(const TRPtoVtaNumeradores& p);
// The company's other points of sale.
QList<int> GetOtrosPuntosDeVenta(qint64 idEntidad, int idPtoVta);
