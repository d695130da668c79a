#!/usr/bin/env python3
"""Writes the program's short WAVE sounds (16-bit mono, 22050 Hz) from plain tones, and the
recorder's base file.

Run again only to change a sound; the .wav files beside this script are what the program embeds.
"""
import math
import os
import struct
import wave

FRECUENCIA = 22050


def tono(hz, segundos, volumen=0.35):
    n = int(FRECUENCIA * segundos)
    muestras = []
    for i in range(n):
        # Short fade in and out so the tone does not click.
        envolvente = min(1.0, i / 200.0, (n - i) / 400.0)
        muestras.append(volumen * envolvente * math.sin(2 * math.pi * hz * i / FRECUENCIA))
    return muestras


def silencio(segundos):
    return [0.0] * int(FRECUENCIA * segundos)


def escribir(nombre, muestras):
    ruta = os.path.join(os.path.dirname(os.path.abspath(__file__)), nombre + ".wav")
    with wave.open(ruta, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(FRECUENCIA)
        w.writeframes(b"".join(struct.pack("<h", int(m * 32767)) for m in muestras))


escribir("Error1", tono(660, 0.12) + silencio(0.03) + tono(440, 0.18))
escribir("Confirm1", tono(523, 0.08) + tono(784, 0.12))
escribir("Add1", tono(1046, 0.06))


def escribir_base_grabacion():
    """The recorder's base file: 8-bit mono at 8,000 Hz, 160 samples of silence (204 bytes)."""
    ruta = os.path.join(os.path.dirname(os.path.abspath(__file__)), "WAVBASEREC1.wav")
    with wave.open(ruta, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(8000)
        w.writeframes(bytes([0x80]) * 160)


escribir_base_grabacion()
