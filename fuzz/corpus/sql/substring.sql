select SUBSTRING(E.NOME FROM 1 FOR 10), E.NOME CONTAINING 'ção', E.NOME STARTING WITH 'A' from ESTAB E where PRODUTRURAL = 1 and "Quoted"":x" = ':notparam' -- :comment
/* :block ' */ and cast((S.CHAVELCTOFIS + 10000000000) as varchar(11)) <> '0'
