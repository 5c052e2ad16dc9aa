Versenyz‹ A
1500
3900
2700
Versenyz‹ B
1380
4100
2500
Versenyz‹ C
1620
3800
2900
